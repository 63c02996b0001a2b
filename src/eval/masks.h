// Fixed square sets of the evaluation, built once at start-up by
// InitEvaluationMasks. Sets named for White look up the board; the _b forms
// are their mirror images for Black.
#pragma once

#include "board/types.h"

// Every square of the two files beside the file of s: an own pawn there keeps
// a pawn on s from being isolated.
extern Bitboard adjacent_files[64];
// The squares of s's file and both neighbouring files ahead of s: no enemy pawn
// there means a pawn on s is passed.
extern Bitboard passed_mask_w[64];
extern Bitboard passed_mask_b[64];
// The squares of the neighbouring files ahead of s: no enemy pawn there means a
// knight on s cannot be driven away by a pawn.
extern Bitboard front_adjacent_w[64];
extern Bitboard front_adjacent_b[64];
// The neighbouring files on the ranks below, level with and above s.
extern Bitboard connected_mask[64];
// s - 1 and s + 1 when on s's rank.
extern Bitboard same_rank_neighbours[64];

// Whole files left or right of file f, and those at least two files away.
extern Bitboard files_left[8];
extern Bitboard files_right[8];
extern Bitboard files_left_2[8];
extern Bitboard files_right_2[8];
// All squares on rank r and above, and on rank r and below.
extern Bitboard ranks_from_up[8];
extern Bitboard ranks_from_down[8];

// Squares of the pawn: the enemy king inside catches the pawn. For White's pawns
// with White or Black to move, and for Black's pawns likewise.
extern Bitboard w_pawn_square_wtm[64];
extern Bitboard w_pawn_square_btm[64];
extern Bitboard b_pawn_square_wtm[64];
extern Bitboard b_pawn_square_btm[64];

// The dark squares (a1 is dark), and the queen-side and king-side halves.
extern Bitboard dark_squares;
extern Bitboard queen_side_files;
extern Bitboard king_side_files;

// Square colour: 1 for a dark square.
constexpr int IsDarkSquare(int square) { return ((File(square) + Rank(square)) & 1) == 0; }
// King distance between two squares, from a table built at compile time.
constexpr int DistanceByArithmetic(int a, int b) {
  const int df = File(a) > File(b) ? File(a) - File(b) : File(b) - File(a);
  const int dr = Rank(a) > Rank(b) ? Rank(a) - Rank(b) : Rank(b) - Rank(a);
  return df > dr ? df : dr;
}
struct DistanceTable {
  uint8_t squares[64][64];
};
inline constexpr DistanceTable kDistance = [] {
  DistanceTable t{};
  for (int a = 0; a < 64; a++)
    for (int b = 0; b < 64; b++) t.squares[a][b] = static_cast<uint8_t>(DistanceByArithmetic(a, b));
  return t;
}();
constexpr int Distance(int a, int b) { return kDistance.squares[a][b]; }
// File byte bit of file f (a-file 128, h-file 1).
constexpr int FileBit(int file) { return 128 >> file; }

void InitEvaluationMasks();
