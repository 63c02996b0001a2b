// Scores as the program prints them: pawns, mate distances and the bounds.
#include "eval/score.h"

#include <gtest/gtest.h>

namespace {

// Below 262144 the distance, halved and rounded down, is the mate number: 4 gives Mat02, 3 gives
// Mat01, 100 gives Mat50. At distance 101 the score prints as pawns again.
TEST(FormatScore, RendersPawnsMatesAndBounds) {
  struct {
    int score;
    const char* text;
    // Padded to eight characters; numbers drop their plus sign, while infinity keeps it.
    const char* wide;
  } const cases[] = {
      {1500, "+1.500", "   1.500"},      {0, "+0.000", "   0.000"},        {-250, "-0.250", "  -0.250"},
      {262144 - 4, "Mat02", "   Mat02"}, {-262141, "-Mat01", "  -Mat01"},  {262142, "Mate", "    Mate"},
      {-262143, "-Mate", "   -Mate"},    {262145, "+infnty", " +infnty"},  {-262145, "-infnty", " -infnty"},
      {262044, "Mat50", "   Mat50"},     {262043, "+262.043", " 262.043"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(FormatScore(c.score), c.text) << c.score;
    EXPECT_STREQ(FormatScoreWide(c.score), c.wide) << c.score;
  }
}

}  // namespace
