// The log and game-record files and the files the user names, on a sound and on
// a failing file system: numbering, a record that cannot be written, writers
// that fail. The game itself never depends on a write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/transcript_support.h"

namespace {

// Runs the program in folder on the input text.
RunResult RunOn(const std::string& folder, const std::string& input, const std::string& arguments = "") {
  WriteWholeFile(folder + "/input.txt", input);
  return RunProgram(folder, arguments, folder + "/input.txt");
}

TEST(RecordFiles, AGameRecordWithoutItsLogKeepsItsNumber) {
  const std::string folder = FreshFolder();
  const std::string kept = "        e4         e5 ";
  WriteWholeFile(folder + "/game.001", kept);
  const RunResult run = RunOn(folder, "d4\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadWholeFile(folder + "/game.001"), kept);
  EXPECT_FALSE(std::filesystem::exists(folder + "/log.001"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/log.002"));
  EXPECT_NE(ReadWholeFile(folder + "/game.002").find("d4"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
