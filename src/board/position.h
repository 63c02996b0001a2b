// The single current position and its per-ply records.
#pragma once

#include "board/types.h"

struct BoardStateRecord {
  uint64_t hash_key;       // Zobrist key of the whole position (side to move excluded)
  uint64_t pawn_hash_key;  // Zobrist key of the pawns only
  Bitboard white_occupied;
  Bitboard black_occupied;
  Bitboard rotated_occ_l90;
  Bitboard rotated_occ_l45;
  Bitboard rotated_occ_r45;
  Bitboard rooks_queens;
  Bitboard bishops_queens;
  Bitboard w_pawn, w_knight, w_bishop, w_rook, w_queen;
  Bitboard b_pawn, b_knight, b_bishop, b_rook, b_queen;
  int32_t material_evaluation;  // White's material minus Black's, in 1/1000 pawn
  uint8_t white_king;
  uint8_t black_king;
  int8_t board[64];     // mailbox of signed piece codes
  int8_t white_pieces;  // knights 2, bishops 3, rooks 5, queens 9
  int8_t white_pawns;
  int8_t black_pieces;
  int8_t black_pawns;
  int8_t TotalPieces;  // occupied squares, kings included
};

// Castling byte: bit 1 king side, bit 2 queen side; -4 once castled, 0 once lost.
struct PlyState {
  uint8_t ep_target_square;  // square skipped by a double step that can be taken, else 0
  int8_t white_castle_rights;
  int8_t black_castle_rights;
  uint8_t fifty_count;  // plies since the last capture or pawn move
};

extern BoardStateRecord BoardState;                    // the current position
extern PlyState ply_state[PLY_ARRAY_SIZE];             // per ply, 0 = the root
extern uint64_t key_before_move[PLY_ARRAY_SIZE];       // hash_key before the move of each ply
extern uint64_t pawn_key_before_move[PLY_ARRAY_SIZE];  // pawn_hash_key likewise
extern Side side_to_move;                              // 1 White, 0 Black: the side to move in the game
extern int full_move_number;  // the game's full-move number, shown in prompts and records

inline int8_t& CastleRights(int ply, Side side) {
  return side ? ply_state[ply].white_castle_rights : ply_state[ply].black_castle_rights;
}

inline Bitboard Occupied() { return BoardState.white_occupied | BoardState.black_occupied; }
inline Bitboard SideOccupied(Side side) { return side ? BoardState.white_occupied : BoardState.black_occupied; }
inline int KingSquare(Side side) { return side ? BoardState.white_king : BoardState.black_king; }
// Type of the man on square (its code without colour), 0 when empty.
inline int TypeOn(int square) {
  const int code = BoardState.board[square];
  return code < 0 ? -code : code;
}
