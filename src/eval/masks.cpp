/*
 * Precomputes the square sets that the pawn and passer code tests with a single AND. Box and Files
 * clip to the board, so InitEvaluationMasks can ask for neighbours past the edge without special
 * cases. It reads file_squares, which must hold its values first, and it must itself run before
 * EvaluatePawnStructure or EvaluatePassers looks anything up.
 */
#include "eval/masks.h"

#include "board/tables.h"

Bitboard adjacent_files[64];
Bitboard passed_mask_w[64];
Bitboard passed_mask_b[64];
Bitboard front_adjacent_w[64];
Bitboard front_adjacent_b[64];
Bitboard connected_mask[64];
Bitboard same_rank_neighbours[64];
Bitboard files_left[8];
Bitboard files_right[8];
Bitboard files_left_2[8];
Bitboard files_right_2[8];
Bitboard ranks_from_up[8];
Bitboard ranks_from_down[8];
Bitboard w_pawn_square_wtm[64];
Bitboard w_pawn_square_btm[64];
Bitboard b_pawn_square_wtm[64];
Bitboard b_pawn_square_btm[64];
Bitboard dark_squares;
Bitboard queen_side_files;
Bitboard king_side_files;

namespace {

// Square 0 is the top bit, so a right shift by 8 moves a set one rank up: square 28 is bit 35,
// shifted to bit 27, which is square 36.
Bitboard Bit(int square) { return 1ULL << (63 - square); }

// Squares whose rank lies in [low, high] and whose file lies within reach of file.
Bitboard Box(int file, int reach, int low, int high) {
  Bitboard set = 0;
  for (int r = low; r <= high; r++)
    for (int f = file - reach; f <= file + reach; f++)
      if (r >= 0 && r < 8 && f >= 0 && f < 8) set |= Bit(MakeSquare(r, f));
  return set;
}

Bitboard Files(int low, int high) {
  Bitboard set = 0;
  for (int f = low; f <= high; f++)
    if (f >= 0 && f < 8) set |= file_squares[f];
  return set;
}

}  // namespace

void InitEvaluationMasks() {
  for (int r = 0; r < 8; r++) {
    // Reach 4 around file 3 spans files -1 to 7, which clips to whole ranks.
    ranks_from_up[r] = Box(3, 4, r, 7);
    ranks_from_down[r] = Box(3, 4, 0, r);
  }
  for (int f = 0; f < 8; f++) {
    files_left[f] = Files(0, f - 1);
    files_right[f] = Files(f + 1, 7);
    files_left_2[f] = Files(0, f - 2);
    files_right_2[f] = Files(f + 2, 7);
  }
  dark_squares = 0;
  for (int s = 0; s < 64; s++)
    if (IsDarkSquare(s)) dark_squares |= Bit(s);
  queen_side_files = Files(0, 3);
  king_side_files = Files(4, 7);

  for (int s = 0; s < 64; s++) {
    const int f = File(s);
    const int r = Rank(s);
    const Bitboard beside = Files(f - 1, f - 1) | Files(f + 1, f + 1);
    adjacent_files[s] = beside;
    passed_mask_w[s] = r < 7 ? Box(f, 1, r + 1, 7) : 0;
    passed_mask_b[s] = r > 0 ? Box(f, 1, 0, r - 1) : 0;
    front_adjacent_w[s] = passed_mask_w[s] & beside;
    front_adjacent_b[s] = passed_mask_b[s] & beside;
    connected_mask[s] = Box(f, 1, r - 1, r + 1) & beside;
    same_rank_neighbours[s] = Box(f, 1, r, r) & beside;

    // A white pawn on its second rank may still step twice: it stands, for the
    // rule of the square, on the third rank.
    const int wr = r == 1 ? 2 : r;
    const int wn = 7 - wr;
    // A pawn on rank index 3 has 4 steps left, so a king within 4 files on ranks 3 to 7 is in
    // time; with Black to move he gains a step, hence one file and one rank more.
    w_pawn_square_wtm[s] = Box(f, wn, wr, 7);
    w_pawn_square_btm[s] = Box(f, wn + 1, wr - 1, 7);
    const int br = r == 6 ? 5 : r;
    const int bn = br;
    b_pawn_square_btm[s] = Box(f, bn, 0, br);
    b_pawn_square_wtm[s] = Box(f, bn + 1, 0, br + 1);
  }
}
