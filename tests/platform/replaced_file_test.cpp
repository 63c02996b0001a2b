// The writer that puts a new file in place of an old one: a process killed in
// the middle of the writing, and a write that fails, leave the old file; what
// a killed process left is removed later, what a live one is writing is not.
#include "platform/replaced_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/marlix-replace-test-XXXXXX";
    path = mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string Read(const std::string& name) const {
    std::ifstream in(path + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path + "/" + name, std::ios::binary) << text;
  }
  size_t Count() const {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(path); it != std::filesystem::directory_iterator(); ++it)
      n++;
    return n;
  }
};

// Runs body in a child process and returns its wait status.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

const std::string kOld = "the old contents\n";
const std::string kNew(200000, 'n');

TEST(ReplacedFile, AKillDuringTheWritingLeavesTheOldFileAndItsTemporaryIsRemovedLater) {
  Folder folder;
  const std::string target = folder.path + "/game.pgn";
  folder.Write("game.pgn", kOld);
  const int status = InChild([&] {
    ReplacedFile file;
    FILE* out = BeginReplacement(file, target.c_str());
    if (!out) _exit(3);
    std::fwrite(kNew.data(), 1, kNew.size() / 2, out);
    std::fflush(out);
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(folder.Read("game.pgn"), kOld);
  EXPECT_EQ(folder.Count(), 2u);  // the target and the killed run's temporary file
  const std::vector<std::string> removed = RemoveStaleTemporaries(folder.path);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_NE(removed[0].find("/game.pgn.marlix-"), std::string::npos) << removed[0];
  EXPECT_EQ(folder.Count(), 1u);
  // Done to the end, the new contents are there.
  ASSERT_TRUE(ReplaceFileWith(target, kNew.data(), kNew.size()));
  EXPECT_EQ(folder.Read("game.pgn"), kNew);
  EXPECT_EQ(folder.Count(), 1u);
}

TEST(ReplacedFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  Folder folder;
  const std::string target = folder.path + "/position.bin";
  folder.Write("position.bin", kOld);
  const int status = InChild([&] {
    // A disk that takes 4 KB of a file and no more.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(ReplaceFileWith(target, kNew.data(), kNew.size()) ? 1 : 0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write beyond the limit was taken for a success";
  EXPECT_EQ(folder.Read("position.bin"), kOld);
  EXPECT_EQ(folder.Count(), 1u);
}

TEST(ReplacedFile, WhatALiveRunWritesIsNotRemoved) {
  Folder folder;
  const std::string target = folder.path + "/book.bin";
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    ReplacedFile file;
    int lock = -1;
    const bool made = BeginReplacement(file, target.c_str()) && !MakePrivateFolder(target, &lock).empty();
    char byte = made ? 1 : 0;
    if (write(ready[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1) _exit(2);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  // The temporary file and the private folder of a run that is still working.
  EXPECT_EQ(folder.Count(), 2u);
  EXPECT_TRUE(RemoveStaleTemporaries(folder.path).empty());
  EXPECT_EQ(folder.Count(), 2u);
  // This process's own are never taken for a stopped run's.
  ReplacedFile own;
  ASSERT_NE(BeginReplacement(own, target.c_str()), nullptr);
  EXPECT_TRUE(RemoveStaleTemporaries(folder.path).empty());
  AbandonReplacement(own);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(RemoveStaleTemporaries(folder.path).size(), 2u);
  EXPECT_EQ(folder.Count(), 0u);
}

TEST(ReplacedFile, ALinkKeepsPointingAtTheReplacedFile) {
  Folder folder;
  folder.Write("real.pgn", kOld);
  std::filesystem::create_symlink(folder.path + "/real.pgn", folder.path + "/link.pgn");
  ASSERT_TRUE(ReplaceFileWith(folder.path + "/link.pgn", kNew.data(), kNew.size()));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path + "/link.pgn"));
  EXPECT_EQ(folder.Read("real.pgn"), kNew);
}

}  // namespace
