// A position: the board record, its per-ply records and its repetition lists.
// The game keeps one (board/game.h); every search worker searches a
// copy of its own.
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

// 50 game positions per side, plus one slot per two search plies, plus slack.
constexpr int REPETITION_LIST_SIZE = 84 + 16;

// The board record with what making and unmaking moves on it keeps per ply, and
// the keys of the positions since the last irreversible move (one list per side
// to move; a search writes past the fill pointer).
struct Position : BoardStateRecord {
  PlyState ply_state[PLY_ARRAY_SIZE];                 // per ply, 0 = the root
  uint64_t key_before_move[PLY_ARRAY_SIZE];           // hash_key before the move of each ply
  uint64_t pawn_key_before_move[PLY_ARRAY_SIZE];      // pawn_hash_key likewise
  uint64_t repetition_keys[2][REPETITION_LIST_SIZE];  // [side to move][entry]
  int repetition_fill[2];                             // entries in use per list
};

inline int8_t& CastleRights(Position& pos, int ply, Side side) {
  return side ? pos.ply_state[ply].white_castle_rights : pos.ply_state[ply].black_castle_rights;
}

inline Bitboard Occupied(const BoardStateRecord& b) { return b.white_occupied | b.black_occupied; }
inline Bitboard SideOccupied(const BoardStateRecord& b, Side side) {
  return side ? b.white_occupied : b.black_occupied;
}
inline int KingSquare(const BoardStateRecord& b, Side side) { return side ? b.white_king : b.black_king; }
// Type of the man on square (its code without colour), 0 when empty.
inline int TypeOn(const BoardStateRecord& b, int square) {
  const int code = b.board[square];
  return code < 0 ? -code : code;
}
