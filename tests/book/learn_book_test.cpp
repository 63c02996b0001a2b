// The judgement of a book line from its scores, its scaling, and the running
// average kept in each book record.
#include "book/learn_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_format.h"

namespace {

struct ChoiceCase {
  std::string name;
  std::vector<int> values;  // the searches out of book, first to last
  std::vector<int> depths;
  int depth_argument;
  int worst, best, baw, wab;
  int value, depth;
};

class LearnChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LearnChoice, PicksTheBestWhenItRecursElseTheWorst) {
  const ChoiceCase& c = GetParam();
  int values[LEARN_MOVES + 1] = {};
  int depths[LEARN_MOVES + 1] = {};
  for (size_t i = 0; i < c.values.size(); i++) {
    values[i + 1] = c.values[i];
    depths[i + 1] = c.depths[i];
  }
  const LearnedResult r =
      ChooseLearnedValue(values, depths, static_cast<int>(c.values.size()), c.depth_argument);
  EXPECT_EQ(r.worst, c.worst);
  EXPECT_EQ(r.best, c.best);
  EXPECT_EQ(r.baw, c.baw);
  EXPECT_EQ(r.wab, c.wab);
  EXPECT_EQ(r.value, c.value);
  EXPECT_EQ(r.depth, c.depth);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LearnChoice,
    testing::Values(
        ChoiceCase{"rising", {10, 50, 200}, {5, 6, 7}, 0, 10, 200, 200, 200, 200, 7},
        ChoiceCase{"falling", {200, 50, -150}, {5, 9, 6}, 0, -150, 200, -150, -150, -150, 6},
        ChoiceCase{"recovering", {100, -100, 100, -100}, {4, 5, 8, 6}, 0, -100, 100, 100, -100, 100, 8},
        ChoiceCase{"fell_then_half_back", {300, -200, 100}, {7, 7, 7}, 0, -200, 300, 100, -200, -200, 7},
        ChoiceCase{"deeper_argument", {10, 50}, {3, 4}, 12, 10, 50, 50, 50, 50, 12},
        ChoiceCase{"first_of_equal_values", {-40, 80, -40, 80}, {2, 3, 9, 4}, 0, -40, 80, 80, -40, 80, 4}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

struct ScaleCase {
  std::string name;
  int value, depth, difference, negative;
  int expected;
};

class LearnScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(LearnScaling, ByDepthAndRatingClass) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(LearnScale(c.value, c.depth, c.difference, c.negative), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, LearnScaling,
    testing::Values(ScaleCase{"stronger_own_gain", 300, 10, 400, 0, 18},          // class 2: 0.006
                    ScaleCase{"stronger_own_loss", -300, 10, 400, 1, -600},       // class 2: 0.2
                    ScaleCase{"equal_gain", 1000, 10, 0, 0, 250},                 // class 0: 0.025
                    ScaleCase{"equal_loss", -1000, 10, 0, 1, -1000},              // class 0: 0.1
                    ScaleCase{"truncates_towards_zero", 1000, 10, -399, 0, 500},  // class -1: 0.05
                    ScaleCase{"weakest_class_clamped", 1000, 1, -5000, 0, 250},   // class -5: 0.25
                    ScaleCase{"weakest_class_loss", -1000, 1, -1000, 1, -6},      // 0.00625: -6.25
                    ScaleCase{"strongest_class_gains_nothing", 1000, 10, 1000, 0, 0},
                    ScaleCase{"strongest_class_loss", -1000, 1, 3000, 1, -350},
                    ScaleCase{"depth_capped_at_19", 100, 40, 0, 0, 48},  // 19 * 0.025 * 100 = 47.5, to even
                    ScaleCase{"no_depth_no_value", 500, -3, 0, 0, 0},
                    ScaleCase{"value_capped_at_6000", 20000, 10, 0, 0, 1500},
                    ScaleCase{"tie_goes_to_even", 100, 1, 0, 0, 2}),  // 2.5
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST(LearnedWord, RunningAverageWithItsWeightsAndCount) {
  // Count 5, value 200, a share of -1200: (-1200 + 200 * 5) / 6 = -33.
  uint32_t word = LearnedWord(BookLearn(200, 5), -1200);
  EXPECT_EQ(BookLearnedValue(word), -33);
  EXPECT_EQ(BookLearnCount(word), 6);
  // A heavy loss weighs against at most five results, however many there are.
  word = LearnedWord(BookLearn(600, 40), -1200);
  EXPECT_EQ(BookLearnedValue(word), (-1200 + 600 * 5) / 6);
  // A lighter one against all of them.
  word = LearnedWord(BookLearn(600, 40), -900);
  EXPECT_EQ(BookLearnedValue(word), (-900 + 600 * 40) / 41);
  // A record never learned takes the share as it is.
  word = LearnedWord(BOOK_LEARN_ZERO, 77);
  EXPECT_EQ(BookLearnedValue(word), 77);
  EXPECT_EQ(BookLearnCount(word), 1);
  // The count reaches 255 from 254 and stays there.
  EXPECT_EQ(BookLearnCount(LearnedWord(BookLearn(0, 254), 10)), 255);
  EXPECT_EQ(BookLearnCount(LearnedWord(BookLearn(0, 255), 10)), 255);
  // A value beyond what 24 bits hold stays at the limit instead of wrapping.
  EXPECT_EQ(BookLearnedValue(LearnedWord(BOOK_LEARN_ZERO, 99999999)), 0xffffff - 8388607);
  EXPECT_EQ(BookLearnedValue(LearnedWord(BOOK_LEARN_ZERO, -99999999)), -8388607);
}

TEST(LearnShare, LaterMovesGetMoreAndTheOpponentsTheOpposite) {
  EXPECT_EQ(LearnShare(600, 0, 6, false), 100);
  EXPECT_EQ(LearnShare(600, 1, 6, true), -200);
  EXPECT_EQ(LearnShare(600, 5, 6, true), -600);
  EXPECT_EQ(LearnShare(-100, 0, 3, false), -33);  // integer division towards zero
  EXPECT_EQ(LearnShare(500, 0, 0, false), 0);
}

}  // namespace
