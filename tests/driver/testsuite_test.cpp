// The test-suite runner: reading the three-line format, scoring the choice, the
// early exit, the summary and the settings it puts back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "driver/testsuite.h"
#include "eval/phase.h"
#include "search/search_fixture.h"

namespace {

// Black's queen on a8 and king on e8 are forked by Nc7+: the search's choice
// from depth 2 on, never a mate, so the depth limit or the early exit ends it.
constexpr const char* kFork = "setboard q3k3/pp6/8/1N6/8/8/PP6/4K3 w\n";

class SuiteRun : public SearchTest {
 protected:
  // Runs text as a suite; the console output is kept in output.
  SuiteTotals Run(const std::string& text) {
    FILE* suite = std::tmpfile();
    std::fputs(text.c_str(), suite);
    std::rewind(suite);
    testing::internal::CaptureStdout();
    const SuiteTotals totals = RunTestSuite(suite);
    output = testing::internal::GetCapturedStdout();
    std::fclose(suite);
    return totals;
  }
  std::string output;
};

TEST_F(SuiteRun, SolutionListsAndAvoidMarks) {
  fixed_depth = 4;
  struct Case {
    const char* solution;
    int right;
    const char* shown;  // the solution line as printed
  } const cases[] = {
      {"Nc7+", 1, "solution 1. Nc7+ \n"},
      {"Kd2 Nc7", 1, "solution 1. Kd2 2. Nc7+ \n"},
      {"Nc7?", 0, "solution 1. Nc7+? \n"},              // the chosen move is the wrong one
      {"Kd2?", 1, "solution 1. Kd2? \n"},               // any other move solves it
      {"Kd2? Nc7!", 1, "solution 1. Kd2? 2. Nc7+ \n"},  // the last mark decides
      {"Zz9 b5c7", 1, "solution 1. Nc7+ \n"},           // unparsable moves are skipped
      {"Zz9", 0, "solution \n"},                        // nothing left: never solved
      {"Nc7   ", 1, "solution 1. Nc7+ \n"},             // blanks after the last move
  };
  for (const Case& c : cases) {
    const SuiteTotals totals = Run(std::string(kFork) + "solution " + c.solution + "\ntitle next\n");
    EXPECT_EQ(totals.right, c.right) << c.solution;
    EXPECT_EQ(totals.right + totals.wrong, 1) << c.solution;
    EXPECT_NE(output.find(c.shown), std::string::npos) << c.solution << "\n" << output;
    EXPECT_NE(output.find(c.right ? "----------------------> solution correct.\n"
                                  : "----------------------> solution incorrect.\n"),
              std::string::npos)
        << c.solution;
  }
}

TEST_F(SuiteRun, EarlyExitCountsEachPositionAfresh) {
  fixed_depth = 20;
  early_exit_count = 3;
  // Two positions solved from the first iterations: each stops after three.
  const SuiteTotals totals = Run(std::string(kFork) + "solution Nc7\n" + kFork + "solution Nc7\nend\n");
  EXPECT_EQ(totals.right, 2);
  EXPECT_EQ(totals.depth_total, 6);
  EXPECT_EQ(early_exit_count, 99);
}

TEST_F(SuiteRun, FramedTitleAndSummary) {
  fixed_depth = 3;
  fixed_draw_score = 0;
  const std::string title(70, 'x');
  const SuiteTotals totals = Run("title " + title + "\n" + kFork + "solution Nc7\ntitle never searched\n" +
                                 kFork + "end\nsolution Nc7\n");
  EXPECT_EQ(totals.right, 1);
  EXPECT_EQ(totals.wrong, 0);
  const std::string frame(70, '=');
  EXPECT_NE(output.find(frame + "\n! " + std::string(65, 'x') + "  !\n" + frame + "\n"), std::string::npos);
  EXPECT_NE(output.find("! never searched" + std::string(51, ' ') + "  !\n"), std::string::npos);
  EXPECT_NE(output.find("\n\n\ntest results summary:\n\n"
                        "total positions searched..........         1\n"
                        "number right......................         1\n"
                        "number wrong......................         0\n"
                        "percentage right..................       100\n"
                        "percentage wrong..................         0\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("average search depth..............       3.0\n"), std::string::npos);
  // The settings the run changes are put back.
  EXPECT_EQ(fixed_draw_score, 0);
  EXPECT_EQ(test_mode, 0);
  EXPECT_EQ(early_exit_count, 99);
}

TEST_F(SuiteRun, NothingSearchedGivesZeros) {
  const SuiteTotals totals = Run("title only a title\n" + std::string(kFork) + "end\n");
  EXPECT_EQ(totals.right + totals.wrong, 0);
  EXPECT_NE(output.find("total positions searched..........         0\n"
                        "number right......................         0\n"
                        "number wrong......................         0\n"
                        "percentage right..................         0\n"
                        "percentage wrong..................         0\n"
                        "total nodes searched..............         0\n"
                        "average search depth..............       0.0\n"
                        "nodes per second..................         0\n"),
            std::string::npos)
      << output;
}

TEST_F(SuiteRun, TacticsSuiteIsSolvedAtDepthFive) {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "tactics.suite";
  FILE* suite = std::fopen(path.c_str(), "r");
  ASSERT_NE(suite, nullptr) << path;
  fixed_depth = 5;
  testing::internal::CaptureStdout();
  const SuiteTotals totals = RunTestSuite(suite);
  const std::string text = testing::internal::GetCapturedStdout();
  std::fclose(suite);
  EXPECT_GE(totals.right + totals.wrong, 50);
  EXPECT_EQ(totals.wrong, 0) << text;
}

}  // namespace
