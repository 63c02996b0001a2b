// Every table the generators, attack queries and make/unmake look up. All of
// them are built once by StartupTables and read-only afterwards.
#pragma once

#include "board/types.h"

// Bit-scan tables over 16-bit and 8-bit values (entry 0 holds 16 or 8).
extern uint8_t msb_position16[65536];
extern uint8_t lsb_position16[65536];
extern uint8_t msb_position8[256];
extern uint8_t lsb_position8[256];
extern uint8_t adjacent_pair_8[256];

// Single-square masks in the normal and the three rotated layouts; index 64 holds 0.
extern Bitboard square_bit[65];
extern Bitboard square_gap[65];
extern Bitboard square_bit_rl90[65];
extern Bitboard square_bit_rl45[65];
extern Bitboard square_bit_rr45[65];
extern Bitboard square_gap_rl90[65];
extern Bitboard square_gap_rl45[65];
extern Bitboard square_gap_rr45[65];

// Rotation maps (square to rotated index) and their inverses.
extern uint8_t rotate_l90[64];
extern uint8_t rotate_l45[64];
extern uint8_t rotate_r45[64];
extern uint8_t inverse_l90[64];
extern uint8_t inverse_l45[64];
extern uint8_t inverse_r45[64];
// Per rotated-45 index: diagonal length, first index of the diagonal, bit in its byte.
extern uint8_t diag_length[64];
extern uint8_t diag_start[64];
extern uint8_t diag_bit[64];
// Per square: the shift that brings its diagonal to the low bits of the rotated board.
extern uint8_t shift_l45[64];
extern uint8_t shift_r45[64];

// Slider attacks indexed by square and the 8-bit occupancy of the line, and their counts.
extern Bitboard attacks_rank[64][256];
extern Bitboard attacks_file[64][256];
extern Bitboard attacks_rl45[64][256];
extern Bitboard attacks_rr45[64][256];
extern int32_t mobility_rank[64][256];
extern int32_t mobility_file[64][256];
extern int32_t mobility_rl45[64][256];
extern int32_t mobility_rr45[64][256];

// Non-slider attacks.
extern Bitboard knight_targets[64];
extern Bitboard king_targets[64];
extern Bitboard white_pawn_targets[64];
extern Bitboard black_pawn_targets[64];

// Rays from a square (the square itself excluded) and their unions.
extern Bitboard ray_plus1[64];
extern Bitboard ray_plus7[64];
extern Bitboard ray_plus8[64];
extern Bitboard ray_plus9[64];
extern Bitboard ray_minus1[64];
extern Bitboard ray_minus7[64];
extern Bitboard ray_minus8[64];
extern Bitboard ray_minus9[64];
extern Bitboard bishop_empty[64];
extern Bitboard rook_empty[64];

// Step of the ray from a that holds b (0 when none), and the squares strictly
// between them (all 64 squares when b is on no ray of a).
extern int8_t line_direction[64][64];
extern Bitboard squares_between[64][64];
// The squares beyond b on the ray from a through b (empty when b is on no ray of a).
extern Bitboard squares_beyond[64][64];

extern Bitboard rank_squares[8];
extern Bitboard file_squares[8];
extern Bitboard not_file_a;
extern Bitboard not_file_h;
// Left and right neighbours of a fourth- or fifth-rank square; empty elsewhere.
extern Bitboard beside_mask[64];

// Masks of the n most significant and n least significant bits.
constexpr Bitboard MaskHigh(int n) { return n == 0 ? 0 : ~0ULL << (64 - n); }
constexpr Bitboard MaskLow(int n) { return n == 0 ? 0 : ~0ULL >> (64 - n); }
constexpr Bitboard mask_high_2 = MaskHigh(2);
constexpr Bitboard mask_high_3 = MaskHigh(3);
constexpr Bitboard mask_high_8 = MaskHigh(8);
constexpr Bitboard mask_high_16 = MaskHigh(16);
constexpr Bitboard mask_high_32 = MaskHigh(32);
constexpr Bitboard mask_low_16 = MaskLow(16);
constexpr Bitboard mask_low_43 = MaskLow(43);
constexpr Bitboard mask_low_48 = MaskLow(48);

// The 8-bit line function the slider tables are built from: the bits reached
// from position in both directions, each run ending on the first occupied bit.
int LineAttacks(int position, int occupancy, int length);

// Builds every board table and the Zobrist keys in their fixed order, then sets up
// the initial position. The evaluation builds its own masks (InitEvaluationMasks).
void StartupTables();
