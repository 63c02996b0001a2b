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

// Command files handing over to one another are followed 16 deep: input
// refuses the seventeenth, and the sixteenth goes on after that line.
TEST(MainLoop, CommandFilesChainAtMostSixteenDeep) {
  const std::string folder = FreshFolder();
  for (int i = 1; i <= 17; i++)
    WriteWholeFile(folder + "/f" + std::to_string(i), "echo file" + std::to_string(i) + "\ninput f" +
                                                          std::to_string(i + 1) + "\necho back" +
                                                          std::to_string(i) + "\n");
  WriteWholeFile(folder + "/input.txt", "input f1\nquit\n");
  const RunResult run = RunProgram(folder, "", folder + "/input.txt");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("file16\nWhite(1): input: f17 would chain more than 16 command files; not read "
                            "again.\nWhite(1): back16\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("file17"), std::string::npos) << run.output;
  std::filesystem::remove_all(folder);
}

}  // namespace
