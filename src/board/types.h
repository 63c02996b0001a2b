// Squares, bitboards, piece codes and the packed move word shared by every layer.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;
using Move = uint32_t;

// Square = 8 * rank + file, a1 = 0, h8 = 63; 64 means "no square".
constexpr int NO_SQUARE = 64;

// Deepest ply the search reaches; the per-ply arrays hold a few entries more so
// that DoMove at the last ply, and the scratch ply used by move notation, stay in bounds.
constexpr int MAXPLY = 64;
constexpr int SCRATCH_PLY = MAXPLY + 1;
constexpr int PLY_ARRAY_SIZE = MAXPLY + 4;

// Piece codes: White positive, Black negative, 0 empty.
enum PieceCode : int {
  EMPTY = 0,
  PAWN = 1,
  KNIGHT = 2,
  KING = 3,
  BISHOP = 5,
  ROOK = 6,
  QUEEN = 7,
};

// A side, as every parameter and variable named side holds it: 1 White, 0 Black.
using Side = int;
constexpr Side WHITE = 1;
constexpr Side BLACK = 0;

// Named squares used by castling and the tests.
// clang-format off
enum SquareName : int {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on

constexpr int Rank(int square) { return square >> 3; }
constexpr int File(int square) { return square & 7; }
constexpr int MakeSquare(int rank, int file) { return 8 * rank + file; }

// Move word: from bits 0-5, to 6-11, piece 12-14, captured 15-17, promote 18-20.
constexpr int From(Move m) { return static_cast<int>(m & 63); }
constexpr int To(Move m) { return static_cast<int>((m >> 6) & 63); }
constexpr int Piece(Move m) { return static_cast<int>((m >> 12) & 7); }
constexpr int Captured(Move m) { return static_cast<int>((m >> 15) & 7); }
constexpr int Promote(Move m) { return static_cast<int>((m >> 18) & 7); }

constexpr Move MakeMove(int from, int to, int piece, int captured = 0, int promote = 0) {
  return static_cast<Move>(from | (to << 6) | (piece << 12) | (captured << 15) | (promote << 18));
}

constexpr Move WHITE_SHORT_CASTLE = 0x3184;
constexpr Move WHITE_LONG_CASTLE = 0x3084;
constexpr Move BLACK_SHORT_CASTLE = 0x3fbc;
constexpr Move BLACK_LONG_CASTLE = 0x3ebc;
