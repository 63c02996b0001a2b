/*
 * Feeds clock strings to ReadClockText and checks both the number returned and the exact
 * complaints captured from stdout.
 */
#include "driver/clock_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReadClockText, BaseSixtyWithMinutesLast) {
  struct Case {
    const char* text;
    int minutes;
    int complaints;
  };
  // Each colon multiplies the total so far by 60: 1:0:5 gives (1*60+0)*60+5 = 3605. A bad
  // character is skipped with one complaint, so 1x5 reads as 15.
  const Case cases[] = {
      {"90", 90, 0},
      {"1:30", 90, 0},
      {"45", 45, 0},
      {"1:0:5", 3605, 0},
      {"", 0, 0},
      {"1x5", 15, 1},
      {"a:b", 0, 2},
      {"1:1:1:1:1:1:1:1:1", 100000, 0},
      {"99999999999999999999", 100000, 0},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ReadClockText(c.text), c.minutes) << c.text;
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expected;
    for (int i = 0; i < c.complaints; i++) expected += "illegal character in time, please re-enter\n";
    EXPECT_EQ(out, expected) << c.text;
  }
}

}  // namespace
