// The printed score breakdown and the table listings.
#include <gtest/gtest.h>

#include <sstream>

#include "driver/notation_out.h"
#include "eval/eval_support.h"
#include "eval/listing.h"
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
  EXPECT_EQ(PrintEvaluationTable("knight"), 1);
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
  EXPECT_EQ(PrintEvaluationTable("pawn"), 1);
  const auto lines = Lines(testing::internal::GetCapturedStdout());
  verbose_level = saved;
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], " -----------------weak-----------------      -----------------weak-----------------");
  EXPECT_EQ(lines[10], "   0    0    1    0    0    0    0    0        0    0    0    0    0    0    0    0 ");
}

TEST(Listing, UnknownTableNamePrintsNothing) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(PrintEvaluationTable("castle"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Listing, ScoreBreakdownAddsUpToTheTotal) {
  PrepareEvaluation("r2qk2r/pppp4/8/8/8/8/PPPPP3/R2QK2R w KQkq", WHITE);
  const int saved = verbose_level;
  verbose_level = 1;
  testing::internal::CaptureStdout();
  PrintScoreBreakdown();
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
                          FormatScoreWide(EvaluatePosition(1, WHITE, -99999, 99999)));
}

}  // namespace
