// The log and game-record files and the files the user names, on a sound and on
// a failing file system: numbering, a record that cannot be written, writers
// that fail. The game itself never depends on a write.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "driver/transcript_support.h"

namespace {

// Runs the program in folder on the input text.
RunResult RunOn(const std::string& folder, const std::string& input, const std::string& arguments = "") {
  WriteWholeFile(folder + "/input.txt", input);
  return RunProgram(folder, arguments, folder + "/input.txt");
}

// Runs the program in folder on a disk that is full: no file can grow beyond
// blocks of 512 bytes (by default not by a byte), while standard output, a
// pipe, works.
RunResult RunOnFullDisk(const std::string& folder, const std::string& input, int blocks = 0) {
  WriteWholeFile(folder + "/input.txt", input);
  const std::string command = "cd '" + folder + "' && sh -c \"trap '' XFSZ; ulimit -f " +
                              std::to_string(blocks) + "; exec timeout 60 '" + ProgramPath() +
                              "' < input.txt\" 2>&1";
  RunResult result{"", "", -1};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char block[4096];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) result.output.append(block, got);
  const int raw = pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// The game lives in memory: take-backs after a record that could not be written
// rebuild the game, not the starting position, and the failure is said once.
TEST(RecordFiles, TheGameGoesOnWhenItsRecordCannotBeWritten) {
  // The input ends with the search: a line after "go" would be read during it.
  const std::string moves = "xboard\nforce\ne2e4\ne7e5\ng1f3\nb8c6\nf1b5\nundo\nhistory\nst 1\ngo\n";
  const std::string history = "  1  e4          e5        \n  2  Nf3         Nc6       \nsearch";
  {
    const std::string folder = FreshFolder();
    const RunResult run = RunOnFullDisk(folder, moves);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "unable to write game record file [./game.001]"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "unable to write the log file"), 1u) << run.output;
    EXPECT_NE(run.output.find(history), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3. ... "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("illegal"), std::string::npos) << run.output;
    std::filesystem::remove_all(folder);
  }
  {
    // A log folder that does not exist: neither file opens, the game goes on.
    const std::string folder = FreshFolder();
    const RunResult run = RunOn(folder, moves, "logpath=missing");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("unable to open game record file [missing/game.001]"), std::string::npos);
    EXPECT_NE(run.output.find(history), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3. ... "), std::string::npos) << run.output;
    std::filesystem::remove_all(folder);
  }
  {
    // A record name taken by a folder: nothing to continue, a fresh pair.
    const std::string folder = FreshFolder();
    WriteWholeFile(folder + "/log.001", "White(1): e4\n");
    std::filesystem::create_directory(folder + "/game.001");
    const RunResult run = RunOn(folder, moves, "c");
    EXPECT_NE(run.output.find("sorry.  nothing to continue."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(history), std::string::npos) << run.output;
    EXPECT_NE(ReadWholeFile(folder + "/game.002").find("Nc6"), std::string::npos);
    std::filesystem::remove_all(folder);
  }
}

// A write that fails is never reported as a save, and it leaves the file it
// was to replace as it was (or none, where there was none).
TEST(RecordFiles, FailedWritesAreReportedAndLeaveTheOldFile) {
  const std::string saves = "savegame /dev/full\nsavepos /dev/full\nlog 5 /dev/full\n";
  {
    const std::string folder = FreshFolder();
    const RunResult run = RunOn(folder, "xboard\nforce\ne2e4\n" + saves + "savegame ok.pgn\nquit\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "unable to write /dev/full.\n"), 3u) << run.output;
    EXPECT_EQ(Count(run.output, "PGN save complete."), 1u) << run.output;
    EXPECT_EQ(run.output.find("FEN save complete."), std::string::npos) << run.output;
    EXPECT_NE(ReadWholeFile(folder + "/ok.pgn").find("1. e4"), std::string::npos);
    std::filesystem::remove_all(folder);
  }
  {
    const std::string folder = FreshFolder();
    const std::string old_game = "[Event \"kept\"]\n\n1. d4 *\n";
    WriteWholeFile(folder + "/g.pgn", old_game);
    const RunResult run = RunOnFullDisk(folder, "xboard\nforce\ne2e4\nsavegame g.pgn\nsavepos p.pos\nquit\n");
    for (const char* name : {"g.pgn", "p.pos"})
      EXPECT_NE(run.output.find(std::string("unable to write ") + name + "; it is left as it was."),
                std::string::npos)
          << name << "\n"
          << run.output;
    EXPECT_EQ(run.output.find("save complete."), std::string::npos) << run.output;
    EXPECT_EQ(ReadWholeFile(folder + "/g.pgn"), old_game);
    EXPECT_FALSE(std::filesystem::exists(folder + "/p.pos"));
    // No temporary file is left beside them.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find(".marlix-"), std::string::npos) << entry.path();
    std::filesystem::remove_all(folder);
  }
}

// Standard output that cannot be written ends the run with status 1, its files
// closed: on a full device and on a pipe nobody reads any more.
TEST(RecordFiles, FailedStandardOutputEndsWithStatusOne) {
  {
    const std::string folder = FreshFolder();
    WriteWholeFile(folder + "/input.txt", "info\nhistory\nquit\n");
    const std::string command =
        "cd '" + folder + "' && timeout 60 '" + ProgramPath() + "' < input.txt > /dev/full 2> stderr.txt";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_NE(ReadWholeFile(folder + "/stderr.txt").find("standard output cannot be written"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder + "/log.001"));
    std::filesystem::remove_all(folder);
  }
  {
    const std::string folder = FreshFolder();
    Child child = StartProgram(folder);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(WaitFor(child, "White(1): "));
    close(child.output);
    Send(child, "info\nhistory\ninfo\n");
    close(child.input);
    int status = 0;
    waitpid(child.pid, &status, 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_NE(ReadWholeFile(folder + "/log.001").find("info"), std::string::npos);
    std::filesystem::remove_all(folder);
  }
}

// The EPD file commands write their output beside it and put it in place at
// the end: a failed write is reported and leaves the old output, and the
// program goes on; a game appended to a PGN file that cannot take it leaves
// the games before it.
TEST(RecordFiles, EpdWritersLeaveTheOldFileOnAFailedWrite) {
  const std::string folder = FreshFolder();
  std::string records;
  for (int i = 1; i <= 40; i++)
    records += "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 id \"r" + std::to_string(i) + "\";\n";
  WriteWholeFile(folder + "/in.epd", records);
  WriteWholeFile(folder + "/out.epd", "old\n");
  const std::string games = std::string(450, ';') + "\n";
  WriteWholeFile(folder + "/games.pgn", games);
  std::filesystem::create_directory(folder + "/taken");
  const RunResult run = RunOnFullDisk(folder,
                                      "xboard\nforce\nepdpfdn in.epd /dev/full\nepdpfdn in.epd out.epd\n"
                                      "epdbfix in.epd taken\n"
                                      "e2e4\nepdapgn games.pgn\nepdspgn /dev/full\nhistory\nquit\n",
                                      1);
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* message :
       {"unable to write /dev/full.\nEG fault: a problem occurred during epdpfdn",
        "unable to write out.epd; it is left as it was.\nEG fault: a problem occurred during "
        "epdpfdn",
        "Can't open taken for writing\nEG fault: a problem occurred during epdbfix",
        "unable to write games.pgn.\nEG fault: a problem occurred during epdapgn",
        "unable to write /dev/full.\nEG fault: a problem occurred during epdspgn"})
    EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
  EXPECT_NE(run.output.find("  1  e4"), std::string::npos) << run.output;
  EXPECT_EQ(ReadWholeFile(folder + "/out.epd"), "old\n");
  EXPECT_EQ(ReadWholeFile(folder + "/games.pgn"), games);
  // A record that does not decode stops the command with the records before it written.
  WriteWholeFile(folder + "/mixed.epd", records.substr(0, records.find('\n') + 1) + "not a record\n" + records);
  const RunResult stopped = RunOn(folder, "epdpfdn mixed.epd out.epd\nquit\n");
  const std::string out = ReadWholeFile(folder + "/out.epd");
  EXPECT_EQ(Count(out, "\n"), 1u) << out;
  EXPECT_NE(out.find("id \"r1\";"), std::string::npos) << out;
  std::filesystem::remove_all(folder);
}

// A position import that fills the disk stops at the first record whose text
// position.lrn cannot take, with position.bin holding exactly the records
// position.lrn holds, and says how far it got; run again, it goes on from there.
TEST(RecordFiles, APositionImportOnAFullDiskStopsWithBothFilesAgreeing) {
  const std::string folder = FreshFolder();
  std::string positions = "position\n";
  for (int i = 0; i < 40; i++)
    positions += "setboard rnbqkbnr/pppppppp/////PPPPPPPP/RNBQKBNR/ w KQkq\n{-500 0 300}\n";
  WriteWholeFile(folder + "/in.lrn", positions);
  // 512 bytes hold position.lrn's first line and four records.
  const RunResult full = RunOnFullDisk(folder, "xboard\nforce\nimport in.lrn\ne2e4\nhistory\nquit\n", 1);
  EXPECT_EQ(full.status, 0) << full.output;
  EXPECT_EQ(Count(full.output, "unable to write position learning file [./position.lrn]; nothing is learned."),
            1u)
      << full.output;
  EXPECT_NE(full.output.find("import of in.lrn stopped after line 9 of 81; import it again to go on.\n"
                             "added 4 new positions to position.bin\n      4 total"),
            std::string::npos)
      << full.output;
  EXPECT_EQ(full.output.find("skipped"), std::string::npos) << full.output;
  EXPECT_NE(full.output.find("  1  e4"), std::string::npos) << full.output;
  const std::string ring = ReadWholeFile(folder + "/position.bin");
  ASSERT_GE(ring.size(), 8u);
  EXPECT_EQ(ring.substr(0, 8), std::string("\x04\0\0\0\x03\0\0\0", 8));
  const std::string records = ReadWholeFile(folder + "/position.lrn");
  EXPECT_EQ(Count(records, "setboard"), 4u) << records;
  EXPECT_EQ(records.substr(records.size() - 2), "}\n") << records;
  const RunResult after = RunOn(folder, "xboard\nforce\nimport in.lrn\nquit\n");
  EXPECT_EQ(after.output.find("damaged"), std::string::npos) << after.output;
  EXPECT_NE(after.output.find("in.lrn: an earlier import of this file stopped after line 9 of 81; it goes on "
                              "from line 10.\n"),
            std::string::npos)
      << after.output;
  EXPECT_NE(after.output.find("added 36 new positions to position.bin\n      40 total"), std::string::npos)
      << after.output;
  EXPECT_FALSE(std::filesystem::exists(folder + "/position.bin.import"));
  // A ring whose name a folder has taken: said at start-up, the import finds no ring.
  std::filesystem::remove(folder + "/position.bin");
  std::filesystem::create_directory(folder + "/position.bin");
  const RunResult taken = RunOn(folder, "xboard\nforce\nimport in.lrn\ne2e4\nhistory\nquit\n");
  EXPECT_EQ(taken.status, 0) << taken.output;
  EXPECT_GE(Count(taken.output, "unable to open position learning file [./position.bin]."), 1u) << taken.output;
  EXPECT_EQ(taken.output.find("added"), std::string::npos) << taken.output;
  EXPECT_NE(taken.output.find("  1  e4"), std::string::npos) << taken.output;
  std::filesystem::remove_all(folder);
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
