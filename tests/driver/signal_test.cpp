// The program under interrupt and termination signals while it waits for input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "driver/transcript_support.h"

namespace {

TEST(Signals, TerminationWhileWaitingEndsWithStatusOne) {
  const std::string folder = FreshFolder();
  Child child = StartProgram(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(WaitFor(child, "White(1): "));
  kill(child.pid, SIGTERM);
  EXPECT_EQ(Finish(child), 1);
  EXPECT_TRUE(std::filesystem::exists(folder + "/log.001"));
  std::filesystem::remove_all(folder);
}

TEST(Signals, InterruptAtTheConsoleEndsTheProgram) {
  const std::string folder = FreshFolder();
  Child child = StartProgram(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(WaitFor(child, "White(1): "));
  kill(child.pid, SIGINT);
  EXPECT_EQ(Finish(child), 1);
  std::filesystem::remove_all(folder);
}

TEST(Signals, InterruptInXboardModeIsNotEndOfInput) {
  const std::string folder = FreshFolder();
  Child child = StartProgram(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(Send(child, "xboard\n"));
  ASSERT_TRUE(WaitFor(child, "Chess\n"));
  // The real xboard interrupts a protocol-1 engine before each move it passes on.
  for (int i = 0; i < 3; i++) {
    kill(child.pid, SIGINT);
    usleep(20000);
  }
  ASSERT_TRUE(Send(child, "ping 5\n"));
  EXPECT_TRUE(WaitFor(child, "pong 5\n"));
  ASSERT_TRUE(Send(child, "quit\n"));
  EXPECT_TRUE(WaitFor(child, "execution complete.\n"));
  EXPECT_EQ(Finish(child), 0);
  EXPECT_EQ(child.seen.find("illegal move."), std::string::npos);
  std::filesystem::remove_all(folder);
}

// A deep perft never polls for input; the request to end still ends it within seconds.
TEST(Signals, TerminationDuringALongComputationEndsWithinSeconds) {
  const std::string folder = FreshFolder();
  Child child = StartProgram(folder);
  ASSERT_GT(child.pid, 0);
  // Already waiting when the prompt appears, so the perft is surely running.
  ASSERT_TRUE(Send(child, "perft 9\n"));
  ASSERT_TRUE(WaitFor(child, "White(1): "));
  usleep(300000);
  kill(child.pid, SIGTERM);
  int status = 0;
  pid_t done = 0;
  for (int tick = 0; tick < 100 && done == 0; tick++) {
    usleep(100000);
    done = waitpid(child.pid, &status, WNOHANG);
  }
  if (done == 0) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
  }
  close(child.input);
  close(child.output);
  EXPECT_EQ(done, child.pid) << "still running 10 s after the termination signal";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
