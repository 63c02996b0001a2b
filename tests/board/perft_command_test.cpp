#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/perft.h"
#include "platform/output.h"
#include "test_support.h"

namespace {

std::string PerftOutput(const char* fen, int depth, int trace) {
  SetPosition(fen);
  trace_depth = trace;
  testing::internal::CaptureStdout();
  PerftCommand(depth);
  trace_depth = 0;
  return testing::internal::GetCapturedStdout();
}

TEST(PerftCommand, TotalsAndTrace) {
  EXPECT_EQ(PerftOutput(kStartFen, 3, 0), "total moves=9322\n");
  EXPECT_EQ(PerftOutput(kStartFen, 1, 1),
            "Nh3\nNf3\nNc3\nNa3\nh4\ng4\nf4\ne4\nd4\nc4\nb4\na4\nh3\ng3\nf3\ne3\nd3\nc3\nb3\na3\n"
            "total moves=20\n");
  // With two traced plies the replies follow each first move, indented by two spaces.
  const std::string two = PerftOutput("7k/8/8/8/8/8/8/K7 w", 2, 2);
  EXPECT_EQ(two.substr(0, 20), "Kb2\n  Kg7\n  Kh7\n  Kg");
  // Checkmated and stalemated positions have no moves.
  EXPECT_EQ(PerftOutput("7k/6Q1/6K1/8/8/8/8/8 b", 2, 0), "total moves=0\n");
  EXPECT_EQ(PerftOutput("7k/8/6QK/8/8/8/8/8 b", 2, 0), "total moves=0\n");
}

TEST(PerftCommand, RejectsDepthsOutsideThePerPlyArrays) {
  char expected[64];
  std::snprintf(expected, sizeof expected, "perft depth must be between 1 and %d.\n", MAX_PERFT_DEPTH);
  for (int depth : {0, -3, MAX_PERFT_DEPTH + 1}) EXPECT_EQ(PerftOutput(kStartFen, depth, 0), expected);
}

TEST(PerfCommand, ReportsCountsAndRates) {
  SetPosition("7k/8/8/8/8/8/8/K7 w");  // three king moves
  testing::internal::CaptureStdout();
  PerfCommand();
  const std::string out = testing::internal::GetCapturedStdout();
  // The clock counts milliseconds: a loop done within one of them takes time=0.
  EXPECT_TRUE(testing::internal::RE::FullMatch(
      out,
      "generated 300000 moves, time=(0|[1-9][0-9]*000) microseconds\n"
      "generated [0-9]+ moves per second\n"
      "generated/made/unmade 300000 moves, time=(0|[1-9][0-9]*000) microseconds\n"
      "generated/made/unmade [0-9]+ moves per second\n"))
      << out;
}

}  // namespace
