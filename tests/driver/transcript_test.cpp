// Whole-program scenarios: the program runs in a fresh folder on NAME.in from
// tests/transcripts and its output must equal NAME.out; files it writes are
// compared with NAME.<file> where the scenario lists them. Setting
// MARLIX_UPDATE_TRANSCRIPTS=1 rewrites the expected files from the program (for
// review before they are kept).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "driver/transcript_support.h"

namespace {

// Turns each table row into one test that runs the program in an empty folder and checks its exit
// status, its output and the files it leaves. The row's name ties everything together: it is the
// prefix of the stored files and the label of the test. Given files must be in place before the
// run, and the folder is removed only after the last check has read it. In update mode the same
// pass rewrites each stored file just before comparing with it.
struct Scenario {
  // Also becomes the GoogleTest parameter name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  const char* arguments;
  std::vector<std::string> given_files;     // copied in from NAME.<file> before the run
  std::vector<std::string> expected_files;  // compared with NAME.<file> after the run
  // RunProgram reports -1 for a program that did not exit normally, so a crash cannot match a 0
  // here.
  int status;
  std::vector<std::string> absent_files = {};  // must not exist after the run
};

// A book folder longer than the longest the program takes (4064 characters).
const std::string kTooLongBookPath = "logpath=logs bookpath=" + std::string(4065, 'x');

// Rows that leave out the last field get an empty absent_files. The log_directory row keeps a
// pointer into kTooLongBookPath, so that string must stay defined above the table and unchanged.
const Scenario kScenarios[] = {
    {"console_game", "", {}, {"game.001", "saved.pgn"}, 0},
    {"command_prefixes", "", {}, {}, 0},
    {"xboard_session", "", {}, {}, 0},
    {"search_style", "", {}, {}, 0},
    {"takebacks", "", {}, {"game.001"}, 0},
    {"read_pgn", "", {"opera.pgn", "two.pgn"}, {"replayed.pgn"}, 0},
    {"positions", "", {}, {"pos.txt"}, 0},
    {"repetition", "", {}, {}, 0},
    {"search_restriction", "", {}, {}, 0},
    {"program_mated", "", {}, {}, 0},
    {"end_of_input", "", {}, {}, 0},
    {"startup_file", "", {"marlix.rc", "more.txt"}, {}, 0},
    {"command_line", "40 xboard", {}, {}, 0},
    {"command_line_commands", "sd clock 0 30 40 99999999 nosuchcommand", {}, {}, 0},
    {"log_numbering", "", {"log.001", "log.002", "log.003", "log.004", "log.006"}, {"game.005", "log.006"}, 0},
    {"continue_mode", "c", {"log.001", "game.001"}, {}, 0},
    {"log_directory", kTooLongBookPath.c_str(), {}, {"logs/game.001"}, 0},
    {"perft", "", {}, {}, 0},
    {"analyze", "", {}, {}, 0},
    {"bad_input", "", {}, {}, 0},
    {"autoplayer", "", {}, {"PRN"}, 0},
    {"log_command", "", {}, {"game.002", "shown.txt"}, 0, {"log.001", "log.002"}},
    {"log_renumber", "", {}, {"game.001", "game.002", "game.003", "log.003"}, 0, {"log.001"}},
    {"settings", "", {"cmds.txt"}, {"tags.pgn"}, 0},
    {"time_controls", "", {}, {"log.001"}, 0},
    {"info_help", "", {}, {}, 0},
    {"board_editor", "", {}, {"console.txt", "xboard.txt"}, 0},
    {"analysis_tools", "", {"empty.suite"}, {}, 0},
    {"game_record_edges", "", {}, {}, 0},
    {"extreme_settings", "", {}, {}, 0},
    {"input_loops", "", {"marlix.rc", "a.txt", "b.txt"}, {}, 0},
    {"epd_glue", "", {"recs.epd", "two.epd", "bad.epd"}, {"saved.pgn"}, 0},
    {"epd_tablebase_count", "tbpath=.", {"KQK.tbw", "KQK.tbb"}, {}, 0},
    {"book_commands", "", {"games.pgn"}, {}, 0},
    {"epd_files",
     "",
     {"in.epd", "broken.epd", "illegal.epd", "unrepairable.epd", "results.epd"},
     {"n.epd", "r.epd", "p.epd", "b.epd", "e0.epd", "e.epd", "a.epd", "broken.out"},
     0},
};

// Failures name the scenario rather than dumping its bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class Transcript : public ::testing::TestWithParam<Scenario> {};

TEST_P(Transcript, MatchesExpectedOutputAndFiles) {
  const Scenario& scenario = GetParam();
  const std::string source = TranscriptFolder() + "/" + scenario.name;
  const std::string folder = FreshFolder();
  // Stops here because an empty folder name would turn the paths below into paths at the root,
  // such as /logs.
  ASSERT_FALSE(folder.empty());
  // Made for every scenario, though only the log_directory row names it, through logpath=logs.
  std::filesystem::create_directory(folder + "/logs");
  // The scenario prefix is dropped on the way in: read_pgn.opera.pgn arrives as opera.pgn. A
  // missing source reads as "" and so arrives as an empty file.
  for (const std::string& file : scenario.given_files) {
    WriteWholeFile(folder + "/" + file, ReadWholeFile(source + "." + file));
  }
  const RunResult run = RunProgram(folder, scenario.arguments, source + ".in");
  // Being set is what counts; the value is not looked at.
  const bool update = std::getenv("MARLIX_UPDATE_TRANSCRIPTS") != nullptr;
  const std::string output = Normalise(run.output);
  if (update) WriteWholeFile(source + ".out", output);
  EXPECT_EQ(run.status, scenario.status);
  // Compared without Normalise, since nothing at all may appear on standard error.
  EXPECT_EQ(run.errors, "") << "scenario " << scenario.name;
  EXPECT_EQ(output, ReadWholeFile(source + ".out")) << "scenario " << scenario.name;
  for (const std::string& file : scenario.expected_files) {
    const std::string produced = Normalise(ReadWholeFile(folder + "/" + file));
    // Stored files lie flat in one folder, so a slash becomes an underscore: logs/game.001 is
    // compared with log_directory.logs_game.001.
    std::string expected_name = file;
    for (char& c : expected_name) {
      if (c == '/') c = '_';
    }
    if (update) WriteWholeFile(source + "." + expected_name, produced);
    // Needed beside the comparison below: if the produced and the stored file were both missing,
    // both would read as "" and compare equal.
    EXPECT_FALSE(produced.empty()) << file << " was not written";
    EXPECT_EQ(produced, ReadWholeFile(source + "." + expected_name)) << "file " << file;
  }
  for (const std::string& file : scenario.absent_files) {
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + file)) << file << " should not exist";
  }
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Transcript, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
