// The printed score breakdown and the table listings.
#include <gtest/gtest.h>

#include <sstream>

#include "eval/eval_support.h"
#include "eval/listing.h"
#include "eval/score.h"
#include "platform/output.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Listing, KnightTablesSideBySide) {
  PrepareEvaluation("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", WHITE);
  const int saved = verbose_level;
  verbose_level = 0;  // phase messages stay quiet
  testing::internal::CaptureStdout();
  EXPECT_EQ(PrintEvaluationTable("knight", BoardState, Eval(), side_to_move, full_move_number), 1);
  const auto lines = Lines(testing::internal::GetCapturedStdout());
  verbose_level = saved;
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "                 white                                       black");
  // Rank 8 first: White's -500 ... and Black's (mirrored) rank 8 = White's rank 1.
  EXPECT_EQ(lines[1],
            "-500 -200 -200 -200 -200 -200 -200 -500     "
            "-300 -100 -100 -100 -100 -100 -100 -300 ");
  // Rank 7: White's c7 exception; Black's rank 7 is White's rank 2.
  EXPECT_EQ(lines[2],
            "-200 -100  -10 -100 -100 -100 -100 -200     "
            "-100  -50    0    0    0    0  -50 -100 ");
  // Rank 2: Black's c2 keeps -100.
  EXPECT_EQ(lines[7],
            "-100  -50    0    0    0    0  -50 -100     "
            "-200 -100 -100 -100 -100 -100 -100 -200 ");
}

TEST(Listing, PawnTablesWithWeakFiles) {
  PrepareEvaluation("7k/8/8/1p1p4/1P1P4/2P5/8/7K w", WHITE);
  const int saved = verbose_level;
  verbose_level = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(PrintEvaluationTable("pawn", BoardState, Eval(), side_to_move, full_move_number), 1);
  const auto lines = Lines(testing::internal::GetCapturedStdout());
  verbose_level = saved;
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], " -----------------weak-----------------      -----------------weak-----------------");
  EXPECT_EQ(lines[10], "   0    0    1    0    0    0    0    0        0    0    0    0    0    0    0    0 ");
}

TEST(Listing, UnknownTableNamePrintsNothing) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(PrintEvaluationTable("castle", BoardState, Eval(), side_to_move, full_move_number), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Listing, ScoreBreakdownAddsUpToTheTotal) {
  PrepareEvaluation("r2qk2r/pppp4/8/8/8/8/PPPPP3/R2QK2R w KQkq", WHITE);
  const int saved = verbose_level;
  verbose_level = 1;
  testing::internal::CaptureStdout();
  PrintScoreBreakdown(BoardState, Eval(), side_to_move, full_move_number);
  const auto lines = Lines(testing::internal::GetCapturedStdout());
  verbose_level = saved;
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "note: scores are for the white side");
  EXPECT_EQ(lines[1], std::string("material evaluation.................") + FormatScoreWide(1000));
  EXPECT_EQ(lines[2], std::string("trade bonus/penalty.................") + FormatScoreWide(250));
  const char* labels[] = {"development.........................", "pawn evaluation.....................",
                          "passed pawn evaluation..............", "passed pawn race evaluation.........",
                          "outside passed pawn evaluation......", "piece evaluation....................",
                          "total evaluation...................."};
  for (int i = 0; i < 7; i++) EXPECT_EQ(lines[3 + i].rfind(labels[i], 0), 0u) << lines[3 + i];
  // The root side is the side not to move; the total is White's evaluation.
  EXPECT_EQ(root_side, BLACK);
  EXPECT_EQ(lines[9], std::string("total evaluation....................") +
                          FormatScoreWide(EvaluatePosition(BoardState, Eval(), 1, WHITE, -99999, 99999)));
}

// The breakdown's lines, printed at level 1 and captured.
std::vector<std::string> ScoreLines() {
  const int saved = verbose_level;
  verbose_level = 1;
  testing::internal::CaptureStdout();
  PrintScoreBreakdown(BoardState, Eval(), side_to_move, full_move_number);
  const auto lines = Lines(testing::internal::GetCapturedStdout());
  verbose_level = saved;
  return lines;
}

TEST(Listing, ScoreOfDrawnOrPawnlessMaterialUsesItsOwnPawns) {
  // Each position follows one with passed pawns on several files. Drawn material
  // ends the evaluation before the pawns are looked at, and a board without pawns
  // has the empty pawn key, which matches a cleared table entry: the pawn lines
  // must describe the position itself.
  struct Case {
    const char* fen;
    int pawns, passers, race, outside;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w", 0, 0, 0, 0},
      {"4k3/8/8/8/8/8/8/R3K3 w", 0, 0, 0, 0},
      // a5 alone, the black king in front (drawn); the earlier d- and h-pawns are
      // gone, so there is no outside passer. a5: table 30, isolated -100, passed
      // 320 + advance 4 x 100; the race finds the king inside the square.
      {"k7/8/8/P7/8/8/8/4K3 w", 30 - 100 + 320, 400, 0, 0},
  };
  for (const Case& c : cases) {
    PrepareEvaluation("4k3/8/8/8/3P4/8/p6P/4K3 w", WHITE);
    EvaluatePosition(BoardState, Eval(), 1, WHITE, -99999, 99999);
    PrepareEvaluation(c.fen, WHITE);
    ASSERT_EQ(ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES), 1);  // zeroed
    const auto lines = ScoreLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[4], std::string("pawn evaluation.....................") + FormatScoreWide(c.pawns))
        << c.fen;
    EXPECT_EQ(lines[5], std::string("passed pawn evaluation..............") + FormatScoreWide(c.passers))
        << c.fen;
    EXPECT_EQ(lines[6], std::string("passed pawn race evaluation.........") + FormatScoreWide(c.race)) << c.fen;
    EXPECT_EQ(lines[7], std::string("outside passed pawn evaluation......") + FormatScoreWide(c.outside))
        << c.fen;
  }
}

TEST(Listing, ListingsLeaveNoEntryForTheWrongRootSide) {
  // Two rams plus White's c3 between them: -515 for a White root, 360 for Black.
  // The listings evaluate with another root side than the tables were prepared
  // for; a search for White that follows must still see White's value.
  const char* fen = "7k/8/8/1p1p4/1P1P4/2P5/8/7K w";
  for (int score_command = 0; score_command < 2; score_command++) {
    PrepareEvaluation(fen, WHITE);
    ASSERT_EQ(ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES), 1);  // zeroed
    if (score_command) {
      ScoreLines();
    } else {
      root_side = BLACK;  // still the root side of a search for Black
      const int saved = verbose_level;
      verbose_level = 0;
      testing::internal::CaptureStdout();
      PrintEvaluationTable("pawn", BoardState, Eval(), side_to_move, full_move_number);
      testing::internal::GetCapturedStdout();
      verbose_level = saved;
    }
    root_side = WHITE;
    SetupEvaluation(BoardState, WHITE, full_move_number);
    EXPECT_EQ(EvaluatePawnStructure(BoardState, Eval()), -515) << score_command;
  }
}

}  // namespace
