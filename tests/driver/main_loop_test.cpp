// The main loop driven through a pipe, as a person or a front end drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/transcript_support.h"

namespace {

// In tournament mode the clocks are shown after every move of the program; the
// report must not read from the input, where the opponent's next move arrives
// (the search has already taken the end of the line the last move came on).
TEST(MainLoop, TournamentClockReportLeavesTheNextMoveAlone) {
  const std::string folder = FreshFolder();
  Child child = StartProgram(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(Send(child, "ponder off\nmode tournament\nst 1\ne4\n"));
  const std::string reminder = "use 'clock' command to adjust them\n";
  ASSERT_TRUE(WaitFor(child, reminder, 20));
  const size_t first = child.seen.find(reminder) + reminder.size();
  ASSERT_TRUE(Send(child, "Nf3\n"));
  ASSERT_TRUE(WaitFor(child, reminder, 20, first));
  ASSERT_TRUE(Send(child, "history\nquit\n"));
  EXPECT_TRUE(WaitFor(child, "execution complete.\n"));
  EXPECT_EQ(Finish(child), 0);
  EXPECT_NE(child.seen.find("\n  2  Nf3 "), std::string::npos) << child.seen;
  EXPECT_EQ(child.seen.find("illegal move."), std::string::npos) << child.seen;
  std::filesystem::remove_all(folder);
}

}  // namespace
