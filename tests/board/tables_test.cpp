/*
 * Checks the precomputed board tables, the bit scans and the starting position against values
 * worked out by hand. Squares run from a1 = 0 to h8 = 63 and square s is bit 63 - s, so the lowest
 * square of a set is its most significant bit. Each test calls EnsureTables first, because the
 * arrays it reads, and the sets that Squares builds from square_bit, depend on global tables being
 * filled.
 */
#include <gtest/gtest.h>

#include "board/bitscan.h"
#include "board/setup.h"
#include "board/tables.h"
#include "test_support.h"

namespace {

Bitboard Squares(std::initializer_list<int> squares) {
  Bitboard b = 0;
  for (int s : squares) b |= square_bit[s];
  return b;
}

TEST(BitScans, FastFormsAgreeWithTheTablesAndTheLayout) {
  EnsureTables();
  struct Case {
    Bitboard set;
    int lowest, highest, count;
  };
  // The empty set scans to 64, one past h8, from either end. In the last set b1, g8, c4 and h7 are
  // squares 1, 62, 26 and 55, so the ends are 1 and 62 whatever the order of the list.
  const Case cases[] = {
      {0, 64, 64, 0},
      {Squares({A1}), 0, 0, 1},
      {Squares({H8}), 63, 63, 1},
      {Squares({E4, D5}), 28, 35, 2},
      {Squares({B1, G8, C4, H7}), 1, 62, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowestSquare(c.set), c.lowest);
    EXPECT_EQ(HighestSquare(c.set), c.highest);
    EXPECT_EQ(CountSquares(c.set), c.count);
    EXPECT_EQ(LowestSquareByTable(c.set), c.lowest);
    EXPECT_EQ(HighestSquareByTable(c.set), c.highest);
    EXPECT_EQ(CountSquaresByLoop(c.set), c.count);
  }
  // Every single bit and a spread of mixed words agree between both forms.
  uint64_t x = 0x9e3779b97f4a7c15ULL;
  for (int i = 0; i < 2000; i++) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    // Rounds 0 to 63 test one bit each. Later rounds AND the word with a shifted copy of itself,
    // which thins it; the shift stays within 0 to 36, below the word width.
    const Bitboard b = (i < 64) ? (1ULL << i) : (x & (x >> (i % 37)));
    EXPECT_EQ(LowestSquare(b), LowestSquareByTable(b));
    EXPECT_EQ(HighestSquare(b), HighestSquareByTable(b));
    EXPECT_EQ(CountSquares(b), CountSquaresByLoop(b));
  }
  EXPECT_EQ(square_bit[A1], 1ULL << 63);
  EXPECT_EQ(square_bit[H8], 1ULL);
}

TEST(ScanTables, EightAndSixteenBitEntries) {
  EnsureTables();
  EXPECT_EQ(msb_position16[0], 16);
  EXPECT_EQ(lsb_position16[0], 16);
  EXPECT_EQ(msb_position16[0x8000], 0);
  EXPECT_EQ(msb_position16[1], 15);
  EXPECT_EQ(lsb_position16[1], 15);
  EXPECT_EQ(lsb_position16[0x8001], 15);
  EXPECT_EQ(msb_position8[0], 8);
  EXPECT_EQ(msb_position8[0x81], 0);  // files a and h: lowest file a
  EXPECT_EQ(lsb_position8[0x81], 7);  // highest file h
  EXPECT_EQ(adjacent_pair_8[0], 0);
  // The entry is the higher file of the pair, g and h giving 7, so a real pair is at least 1 and 0
  // is free to mean none.
  EXPECT_EQ(adjacent_pair_8[0x03], 7);  // bits 0 and 1: files g and h
  EXPECT_EQ(adjacent_pair_8[0xc0], 1);  // bits 6 and 7: files a and b
  EXPECT_EQ(adjacent_pair_8[0x55], 0);  // no neighbours
  EXPECT_EQ(adjacent_pair_8[0xc3], 7);  // the h-file end is found first
}

TEST(RotationMaps, FollowTheDiagonalNumbering) {
  EnsureTables();
  EXPECT_EQ(rotate_l45[A1], 0);
  EXPECT_EQ(rotate_l45[A2], 1);
  EXPECT_EQ(rotate_l45[B1], 2);
  EXPECT_EQ(rotate_l45[A3], 3);
  EXPECT_EQ(rotate_l45[C1], 5);
  EXPECT_EQ(rotate_l45[H8], 63);
  EXPECT_EQ(rotate_r45[H1], 0);
  EXPECT_EQ(rotate_r45[G1], 1);
  EXPECT_EQ(rotate_r45[H2], 2);
  EXPECT_EQ(rotate_r45[F1], 3);
  // The seven shorter diagonals from h1 hold 1 + 2 + ... + 7 = 28 squares, so the long diagonal
  // begins at 28 with a1.
  EXPECT_EQ(rotate_r45[A1], 28);
  EXPECT_EQ(rotate_r45[A8], 63);
  EXPECT_EQ(rotate_l90[A1], 7);
  EXPECT_EQ(rotate_l90[A8], 0);
  // Getting s back for all 64 squares also proves that no two squares share a rotated number.
  for (int s = 0; s < 64; s++) {
    EXPECT_EQ(inverse_l90[rotate_l90[s]], s);
    EXPECT_EQ(inverse_l45[rotate_l45[s]], s);
    EXPECT_EQ(inverse_r45[rotate_r45[s]], s);
  }
  const int lengths[] = {1, 2, 2, 3, 3, 3};
  for (int i = 0; i < 6; i++) EXPECT_EQ(diag_length[i], lengths[i]);
  EXPECT_EQ(diag_length[63], 1);
}

TEST(SliderTables, EdgeCasesOfTheLineTables) {
  EnsureTables();
  // a1 on an empty rank reaches b1..h1; with c1 occupied, b1 and c1.
  EXPECT_EQ(attacks_rank[A1][0], Squares({B1, C1, D1, E1, F1, G1, H1}));
  // In a rank's occupancy file a is bit 7, so c, file 2, is bit 7 - 2 = 5. The blocker itself
  // belongs to the attack set.
  EXPECT_EQ(attacks_rank[A1][1 << (7 - 2)], Squares({B1, C1}));
  // a1 up the file with a4 occupied (rank r is bit r).
  EXPECT_EQ(attacks_file[A1][1 << 3], Squares({A2, A3, A4}));
  EXPECT_EQ(mobility_file[A1][1 << 3], 3);
  // b1 lies on a diagonal of length 7 in the right-45 layout: the eighth bit is ignored.
  EXPECT_EQ(diag_length[rotate_r45[B1]], 7);
  for (int o = 0; o < 256; o++) EXPECT_EQ(attacks_rr45[B1][o], attacks_rr45[B1][o & 127]);
  EXPECT_EQ(attacks_rr45[B1][0], Squares({C2, D3, E4, F5, G6, H7}));
}

TEST(LinesAndMasks, BetweenDirectionAndBeside) {
  EnsureTables();
  EXPECT_EQ(squares_between[A1][H8], Squares({B2, C3, D4, E5, F6, G7}));
  // Squares on no common line give all ones, while neighbours on a line give 0; the two results
  // must stay distinct.
  EXPECT_EQ(squares_between[A1][B3], ~0ULL);
  EXPECT_EQ(squares_between[E1][E2], 0ULL);
  EXPECT_EQ(line_direction[A1][H8], 9);
  EXPECT_EQ(line_direction[H8][A1], -9);
  EXPECT_EQ(line_direction[A1][A1], 0);
  EXPECT_EQ(line_direction[H1][A8], 7);
  EXPECT_EQ(line_direction[A1][B3], 0);
  EXPECT_EQ(beside_mask[E4], Squares({D4, F4}));
  EXPECT_EQ(beside_mask[A5], Squares({B5}));
  EXPECT_EQ(beside_mask[E2], 0ULL);
  // Entry 64 matches what the scans return for an empty set, so that result can still be used as
  // an index.
  EXPECT_EQ(square_bit[64], 0ULL);
  EXPECT_EQ(square_gap[64], 0ULL);
  EXPECT_EQ(knight_targets[A1], Squares({B3, C2}));
  EXPECT_EQ(king_targets[H8], Squares({G8, G7, H7}));
  EXPECT_EQ(white_pawn_targets[A2], Squares({B3}));
  EXPECT_EQ(white_pawn_targets[E8], 0ULL);
  EXPECT_EQ(black_pawn_targets[H7], Squares({G6}));
  EXPECT_EQ(rank_squares[0], 0xff00000000000000ULL);
  EXPECT_EQ(file_squares[0], 0x8080808080808080ULL);
}

TEST(StartingPosition, FieldsOfTheRecord) {
  EnsureTables();
  StandardStartingPosition();
  const int8_t first[8] = {6, 2, 5, 7, 3, 5, 2, 6};
  for (int f = 0; f < 8; f++) {
    EXPECT_EQ(BoardState.board[f], first[f]);
    EXPECT_EQ(BoardState.board[8 + f], 1);
    EXPECT_EQ(BoardState.board[48 + f], -1);
    EXPECT_EQ(BoardState.board[56 + f], -first[f]);
  }
  EXPECT_EQ(BoardState.white_pieces, 29);
  EXPECT_EQ(BoardState.black_pieces, 29);
  EXPECT_EQ(BoardState.white_pawns, 8);
  EXPECT_EQ(BoardState.black_pawns, 8);
  EXPECT_EQ(BoardState.TotalPieces, 32);
  EXPECT_EQ(BoardState.material_evaluation, 0);
  EXPECT_EQ(ply_state[0].ep_target_square, 0);
  EXPECT_EQ(ply_state[0].white_castle_rights, 3);
  EXPECT_EQ(ply_state[0].black_castle_rights, 3);
  EXPECT_EQ(ply_state[0].fifty_count, 0);
  // The origin fills the low six bits, the target starts at bit 6, the piece at bit 12 and the
  // promotion at bit 18: 48 + (56 << 6) + (1 << 12) + (7 << 18) = 0x1c1e30.
  EXPECT_EQ(MakeMove(A7, A8, PAWN, 0, QUEEN), 0x1c1e30u);
  EXPECT_EQ(MakeMove(E2, E4, PAWN), 0x170cu);
}

}  // namespace
