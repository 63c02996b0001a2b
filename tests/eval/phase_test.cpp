// Game phase decisions and the pawn piece-square tables built for them.
#include <gtest/gtest.h>

#include "eval/eval_support.h"

namespace {

TEST(GamePhase, OpeningPawnTable) {
  PrepareEvaluation("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", WHITE, 1);
  EXPECT_EQ(phase_opening, 1);
  EXPECT_EQ(pawn_square_w[G6], -50 * 4);
  EXPECT_EQ(pawn_square_b[G3], -50 * 4);
  EXPECT_EQ(pawn_square_w[D4], 10 * 2);
  EXPECT_EQ(pawn_square_w[D2], 0);
  EXPECT_EQ(pawn_square_w[D7], 10 * 5);
}

TEST(GamePhase, QueenAndMinorEachIsTheEnding) {
  PrepareEvaluation("3qkn2/pp6/8/8/8/8/PP6/3QKB2 w", WHITE, 1);
  EXPECT_EQ(phase_end, 1);
  EXPECT_EQ(phase_opening, 0);
  for (int s = 0; s < 64; s++) {
    const int advanced = Rank(s) > 1 ? Rank(s) - 1 : 0;
    ASSERT_EQ(pawn_square_w[s], 10 * advanced) << s;
    ASSERT_EQ(pawn_square_b[s ^ 56], 10 * advanced) << s;
  }
}

TEST(GamePhase, OpeningEndsForTheProgramsOwnSide) {
  // Black has castled (the root byte is then 0) and developed every minor piece;
  // White has done nothing. Playing Black this is the middle game.
  const char* fen = "r2q1rk1/pppbbppp/2np1n2/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQ";
  PrepareEvaluation(fen, BLACK, 1);
  EXPECT_EQ(phase_opening, 0);
  EXPECT_EQ(phase_middle, 1);
  // Playing White, the opening goes on.
  PrepareEvaluation(fen, WHITE, 1);
  EXPECT_EQ(phase_opening, 1);
  // ... until move 20.
  LoadFenText(fen, 0);
  ply_state[1] = ply_state[0];
  phase_opening = 1;
  phase_middle = 0;
  full_move_number = 20;
  SetupEvaluation(BoardState, WHITE, full_move_number);
  EXPECT_EQ(phase_opening, 0);
  EXPECT_EQ(phase_middle, 1);
  full_move_number = 1;
}

TEST(GamePhase, PawnStormAgainstTheOppositeWing) {
  // No castling rights left, White king on g1, Black king on c8: White storms
  // the a- to c-files, Black the f- to h-files, 15 per rank advanced.
  const char* fen = "2kr3r/pppq1ppp/8/8/8/8/PPPQ1PPP/R4RK1 w";
  PrepareEvaluation(fen, WHITE);
  EXPECT_EQ(phase_middle, 1);
  EXPECT_EQ(pawn_square_w[B5], 15 * 3);
  EXPECT_EQ(pawn_square_w[G5], -10 * 3);  // middle-game weight of the g-file
  EXPECT_EQ(pawn_square_b[G4], 15 * 3);
  EXPECT_EQ(pawn_square_b[B4], -10 * 3);
  // With a castling right left there is no storm.
  PrepareEvaluation("2kr3r/pppq1ppp/8/8/8/8/PPPQ1PPP/R3K2R w K", WHITE);
  EXPECT_EQ(pawn_square_w[B5], -10 * 3);
}

TEST(GamePhase, PhaseChangeClearsThePawnTable) {
  ASSERT_EQ(ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES), 1);
  const char* fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";
  PrepareEvaluation(fen, WHITE, 1);
  EvaluatePawnStructure(BoardState, Eval());
  PawnHashEntry& entry = pawn_hash.entries[BoardState.pawn_hash_key & pawn_hash.mask];
  ASSERT_TRUE(PawnEntryMatches(entry, BoardState.pawn_hash_key));
  SetupEvaluation(BoardState, WHITE, full_move_number);  // same side, same phase: kept
  EXPECT_TRUE(PawnEntryMatches(entry, BoardState.pawn_hash_key));
  full_move_number = 25;  // the opening ends: cleared
  SetupEvaluation(BoardState, WHITE, full_move_number);
  full_move_number = 1;
  EXPECT_EQ(phase_middle, 1);
  EXPECT_FALSE(PawnEntryMatches(entry, BoardState.pawn_hash_key));
  // While a test suite runs nothing is cleared.
  EvaluatePawnStructure(BoardState, Eval());
  test_mode = 1;
  SetupEvaluation(BoardState, BLACK, full_move_number);
  test_mode = 0;
  EXPECT_TRUE(PawnEntryMatches(entry, BoardState.pawn_hash_key));
}

}  // namespace
