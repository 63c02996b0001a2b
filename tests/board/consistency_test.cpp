/*
 * Exercises CheckPosition from both sides: an intact start position must print nothing and return,
 * while a position with one planted corruption must be reported and end the process with exit code
 * 1. Each corruption case resets the shared BoardState, damages it, then runs the check in a child
 * process whose standard error is matched against a pattern.
 */
#include "board/consistency.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "board/setup.h"
#include "search/threads.h"
#include "test_support.h"

namespace {

// The report goes to standard output; the death test reads standard error.
void CheckToStderr(int ply, Move move, const char* caller) {
  // Flushed before the descriptor changes, or text still buffered for standard output would land
  // in the stream being matched.
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  CheckPosition(BoardState, ply, move, caller, 0);
}

TEST(CheckPosition, CleanPositionReturnsQuietly) {
  SetPosition(kStartFen);
  testing::internal::CaptureStdout();
  CheckPosition(BoardState, 0, 0, "Main(1)", 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(CheckPositionDeathTest, ReportsEachCorruptionAndStops) {
  // This style re-executes the test binary for each death check instead of only forking, so the
  // child does not inherit a process with threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    void (*plant)();
    const char* pattern;
  };
  const Case cases[] = {
      {[] { BoardState.w_bishop &= square_gap[C1]; },
       "ERROR white occupied squares is bad!.*ERROR bishops_queens is bad!.*ERROR!  w_bishop/board\\[2\\] "
       "don't agree!"},
      {[] { BoardState.TotalPieces = 31; },
       "ERROR!  TotalPieces is wrong, correct=32  bad=31\ncurrent move:\nmove=  piece=1, from=12, to=28, "
       "captured=0, promote=0\n.*called from Main\\(1\\), ply=0\nnode=0\n"},
      {[] { BoardState.hash_key ^= 1; }, "ERROR!  hash_key is bad."},
      {[] { BoardState.pawn_hash_key ^= 1; }, "ERROR!  pawn_hash_key is bad."},
      {[] { BoardState.material_evaluation = 5; }, "ERROR  material_evaluation is wrong, good=0, bad=5"},
      {[] { BoardState.white_pieces = 3; }, "ERROR  white_pieces is wrong, good=29, bad=3"},
      {[] { BoardState.black_pawns = 7; }, "ERROR  black_pawns is wrong, good=8, bad=7"},
      {[] { BoardState.rotated_occ_l90 ^= square_bit_rl90[E4]; },
       "ERROR occupied squares \\(rotated left 90\\) is bad!"},
      {[] { BoardState.rotated_occ_r45 ^= square_bit_rr45[E4]; },
       "ERROR occupied squares \\(rotated right 45\\) is bad!"},
      {[] { BoardState.rotated_occ_l45 ^= square_bit_rl45[E2]; },
       "ERROR occupied squares \\(rotated left 45\\) is bad!.*ERROR!  bishop attacks wrong, square=5"},
      {[] { BoardState.board[E4] = -KNIGHT; }, "ERROR!  board\\[28\\]=-2, should be 0"},
      {[] {
         // Both sets gain the knight, so they agree with each other and only board[28] (E4)
         // contradicts them.
         BoardState.b_knight |= square_bit[E4];
         BoardState.black_occupied |= square_bit[E4];
       },
       "ERROR!  board\\[28\\]=0, should be -2"},
      {[] { BoardState.w_rook |= square_bit[A2]; }, "ERROR two pieces on same square"},
  };
  for (const Case& c : cases) {
    // The plant also runs in the parent process, so without this reset the corruptions would pile
    // up from case to case.
    SetPosition(kStartFen);
    c.plant();
    EXPECT_EXIT(CheckToStderr(0, MakeMove(E2, E4, PAWN), "Main(1)"), testing::ExitedWithCode(1), c.pattern);
  }
}

}  // namespace
