// Times in hundredths as the program prints them.
#include "platform/time_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatTime, RendersSecondsAndMinutes) {
  EXPECT_STREQ(FormatTime(5999), " 59.99");
  EXPECT_STREQ(FormatTime(6000), "  1:00");
  EXPECT_STREQ(FormatTime(0), "  0.00");
  // 3661 seconds: minutes run on past 60 instead of carrying into hours.
  EXPECT_STREQ(FormatTime(366100), " 61:01");
  EXPECT_STREQ(FormatTimeShort(6000), "1:00");
  EXPECT_STREQ(FormatTimeShort(5999), " 59.99");
  // Hours and minutes, unlike the formats above: 540000 hundredths are 90 minutes.
  EXPECT_STREQ(FormatClock(540000), "  1:30");
  EXPECT_STREQ(FormatClock(270000), "  0:45");
}

}  // namespace
