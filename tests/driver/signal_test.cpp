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

// A running program with a pipe on its standard input and output.
struct Child {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  std::string seen;
};

Child Start(const std::string& folder) {
  int to_child[2];
  int from_child[2];
  Child child;
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    if (chdir(folder.c_str()) != 0) _exit(127);
    const std::string program = ProgramPath();
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  child.input = to_child[1];
  child.output = from_child[0];
  return child;
}

// Reads the child's output until text has appeared (or 10 s have passed).
bool WaitFor(Child& child, const std::string& text) {
  for (int waited = 0; waited < 100 && child.seen.find(text) == std::string::npos; waited++) {
    pollfd ready{child.output, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(child.output, buffer, sizeof buffer);
    if (got <= 0) break;
    child.seen.append(buffer, static_cast<size_t>(got));
  }
  return child.seen.find(text) != std::string::npos;
}

void Send(const Child& child, const std::string& text) {
  ASSERT_EQ(write(child.input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

int Finish(Child& child) {
  WaitFor(child, "\x04never");  // drain what is left
  close(child.input);
  close(child.output);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Signals, TerminationWhileWaitingEndsWithStatusOne) {
  const std::string folder = FreshFolder();
  Child child = Start(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(WaitFor(child, "White(1): "));
  kill(child.pid, SIGTERM);
  EXPECT_EQ(Finish(child), 1);
  EXPECT_TRUE(std::filesystem::exists(folder + "/log.001"));
  std::filesystem::remove_all(folder);
}

TEST(Signals, InterruptAtTheConsoleEndsTheProgram) {
  const std::string folder = FreshFolder();
  Child child = Start(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(WaitFor(child, "White(1): "));
  kill(child.pid, SIGINT);
  EXPECT_EQ(Finish(child), 1);
  std::filesystem::remove_all(folder);
}

TEST(Signals, InterruptInXboardModeIsNotEndOfInput) {
  const std::string folder = FreshFolder();
  Child child = Start(folder);
  ASSERT_GT(child.pid, 0);
  Send(child, "xboard\n");
  ASSERT_TRUE(WaitFor(child, "Chess\n"));
  // The real xboard interrupts a protocol-1 engine before each move it passes on.
  for (int i = 0; i < 3; i++) {
    kill(child.pid, SIGINT);
    usleep(20000);
  }
  Send(child, "ping 5\n");
  EXPECT_TRUE(WaitFor(child, "pong 5\n"));
  Send(child, "quit\n");
  EXPECT_TRUE(WaitFor(child, "execution complete.\n"));
  EXPECT_EQ(Finish(child), 0);
  EXPECT_EQ(child.seen.find("illegal move."), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
