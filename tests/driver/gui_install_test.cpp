// The install step as the graphical front ends see it: the files it puts down,
// the GNOME Chess and PyChess engine-list entries it writes (and rewrites
// without losing the user's own entries), and the three GNOME Chess levels
// played the way GNOME Chess asks for a move.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "driver/transcript_support.h"

namespace {

namespace fs = std::filesystem;

std::string Script(const char* name) {
  return (fs::path(TranscriptFolder()).parent_path().parent_path() / "scripts" / name).string();
}

// Runs a command line with HOME and the configuration folder inside folder, and
// no staging folder; its output goes to folder/said.
int RunAsUser(const std::string& folder, const std::string& command) {
  const std::string line = "env -u DESTDIR HOME='" + folder + "/home' XDG_CONFIG_HOME='" + folder +
                           "/config' " + command + " >'" + folder + "/said' 2>&1";
  return std::system(line.c_str());
}

// The keys of one [section] of a key file, as GNOME Chess reads engines.conf.
std::map<std::string, std::string> Section(const std::string& text, const std::string& name) {
  std::map<std::string, std::string> keys;
  std::istringstream in(text);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[') inside = line == "[" + name + "]";
    else if (inside && line.find('=') != std::string::npos)
      keys[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
  }
  return keys;
}

// The values of prefix-level-0, prefix-level-1, ... joined by spaces.
std::string Joined(const std::map<std::string, std::string>& keys, const std::string& prefix,
                   const std::string& level) {
  std::string joined;
  for (int n = 0; keys.count(prefix + "-" + level + "-" + std::to_string(n)); n++)
    joined += (joined.empty() ? "" : " ") + keys.at(prefix + "-" + level + "-" + std::to_string(n));
  return joined;
}

TEST(GuiInstall, StagedInstallPutsDownTheFilesAndLeavesTheUsersListsAlone) {
  const std::string folder = FreshFolder();
  const std::string build = fs::path(ProgramPath()).parent_path().string();
  ASSERT_EQ(
      RunAsUser(folder, "env DESTDIR='" + folder + "/stage' MARLIX_INSTALL_WITHOUT_BOOK=1 cmake --install '" +
                            build + "' --prefix /usr"),
      0)
      << ReadWholeFile(folder + "/said");
  for (const char* file : {"/stage/usr/bin/marlix", "/stage/usr/share/man/man6/marlix.6"})
    EXPECT_TRUE(fs::exists(folder + file)) << file;
  // The engine-plugin convention: its version line, the command, the variants.
  EXPECT_EQ(ReadWholeFile(folder + "/stage/usr/share/games/plugins/uci/marlix.eng"),
            "plugin spec 0.0\nmarlix\nchess\n");
  EXPECT_FALSE(fs::exists(folder + "/config")) << ReadWholeFile(folder + "/said");
  fs::remove_all(folder);
}

// Installed under a prefix of its own, the program started from another folder
// finds its book and tablebases in the prefix's data folder; a folder given on
// the command line, and a book in the current folder, come first.
TEST(GuiInstall, TheInstalledProgramFindsItsDataFolderFromAnyFolder) {
  const std::string folder = FreshFolder();
  const std::string build = fs::path(ProgramPath()).parent_path().string();
  const std::string prefix = folder + "/a-user-with-a-long-name/.local";
  ASSERT_EQ(RunAsUser(folder, "env MARLIX_INSTALL_WITHOUT_BOOK=1 cmake --install '" + build + "' --prefix '" +
                                  prefix + "'"),
            0)
      << ReadWholeFile(folder + "/said");
  const std::string data = prefix + "/share/marlix";
  fs::create_directories(data);
  fs::create_directories(folder + "/elsewhere");
  WriteWholeFile(folder + "/elsewhere/games.pgn", "[Result \"1-0\"]\n1. e4 e5 2. Nf3 1-0\n");
  WriteWholeFile(folder + "/elsewhere/input", "book create games.pgn\nquit\n");
  RunProgram(folder + "/elsewhere", "", folder + "/elsewhere/input");
  fs::rename(folder + "/elsewhere/book.bin", data + "/book.bin");
  WriteWholeFile(data + "/KQK.tbw", "not a class file");
  WriteWholeFile(folder + "/elsewhere/input", "quit\n");
  auto run_installed = [&](const std::string& arguments) {
    const std::string command =
        "cd '" + folder + "/elsewhere' && '" + prefix + "/bin/marlix' " + arguments + " < input 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char block[4096];
      for (size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, got);
      pclose(pipe);
    }
    return output;
  };
  std::string said = run_installed("");
  EXPECT_EQ(said.find("unable to open book file [" + data + "/book.bin]"), std::string::npos) << said;
  EXPECT_NE(said.find("unable to open book file [" + data + "/books.bin]"), std::string::npos) << said;
  EXPECT_NE(said.find("tablebase file " + data + "/KQK.tbw is damaged"), std::string::npos) << said;
  // The command line first, then the current folder.
  said = run_installed("bookpath=/nonexistent tbpath=/nonexistent");
  EXPECT_NE(said.find("unable to open book file [/nonexistent/book.bin]"), std::string::npos) << said;
  EXPECT_NE(said.find("No tablebase files found in the /nonexistent directory."), std::string::npos) << said;
  fs::copy_file(data + "/book.bin", folder + "/elsewhere/book.bin");
  said = run_installed("");
  EXPECT_NE(said.find("unable to open book file [./books.bin]"), std::string::npos) << said;
  fs::remove_all(folder);
}

TEST(GuiInstall, GnomeChessEntryIsWrittenOnceAndFollowsTheBinary) {
  const std::string folder = FreshFolder();
  const std::string system = folder + "/engines.conf";
  const std::string user = folder + "/config/gnome-chess/engines.conf";
  WriteWholeFile(system, "[Stockfish]\nprotocol=uci\nbinary=stockfish\n");
  // A program outside /usr and /usr/local leaves the system's list alone: the
  // entry goes into the user's own list, which starts as a copy of it.
  const std::string before = ReadWholeFile(system);
  ASSERT_EQ(RunAsUser(folder, Script("gnome-chess-entry.sh") + " '" + ProgramPath() + "' '" + system + "'"), 0);
  EXPECT_EQ(ReadWholeFile(system), before);
  EXPECT_EQ(Section(ReadWholeFile(user), "Marlix").at("binary"), ProgramPath());
  EXPECT_EQ(Section(ReadWholeFile(user), "Stockfish").at("binary"), "stockfish");
  fs::remove_all(folder + "/config");

  const std::string entry =
      Script("gnome-chess-entry.sh") + " --system '" + ProgramPath() + "' '" + system + "'";
  ASSERT_EQ(RunAsUser(folder, entry), 0);
  ASSERT_EQ(RunAsUser(folder, entry), 0);
  std::string text = ReadWholeFile(system);
  EXPECT_EQ(Count(text, "[Marlix]"), 1u) << text;
  EXPECT_EQ(Count(text, "[Stockfish]\nprotocol=uci\nbinary=stockfish\n"), 1u) << text;

  // A user's own list is the one GNOME Chess reads: it takes the entry too, and
  // a new binary replaces the old one in both without touching the levels.
  fs::create_directories(fs::path(user).parent_path());
  WriteWholeFile(
      user,
      "[Mine]\nprotocol=uci\nbinary=mine\n\n[Marlix]\nbinary=/old/marlix\nuci-go-option-hard-0=depth 9\n");
  ASSERT_EQ(RunAsUser(folder, Script("gnome-chess-entry.sh") + " --system /new/marlix '" + system + "'"), 0);
  text = ReadWholeFile(user);
  EXPECT_EQ(Section(text, "Marlix"), (std::map<std::string, std::string>{{"binary", "/new/marlix"},
                                                                         {"uci-go-option-hard-0", "depth 9"}}))
      << text;
  EXPECT_EQ(Section(text, "Mine").at("binary"), "mine");
  EXPECT_EQ(Section(ReadWholeFile(system), "Marlix").at("binary"), "/new/marlix");
  fs::remove_all(folder);
}

// GNOME Chess starts the binary with the level's arguments, sets the level's
// options (each "NAME VALUE", the value its last word), sends the same clock of
// 30 s for both sides with the level's go options, and ends the game when no
// move comes within 30 s; a fixed move time must not be cut short by that clock.
// The easy and normal levels are strength limits, each taken without a word.
TEST(GuiInstall, GnomeChessLevelsMoveWithinItsTimeout) {
  const std::string folder = FreshFolder();
  const std::string system = folder + "/engines.conf";
  WriteWholeFile(system, "");
  ASSERT_EQ(
      RunAsUser(folder, Script("gnome-chess-entry.sh") + " --system '" + ProgramPath() + "' '" + system + "'"),
      0);
  const auto keys = Section(ReadWholeFile(system), "Marlix");
  ASSERT_EQ(keys.at("protocol"), "uci");
  ASSERT_EQ(keys.at("binary"), ProgramPath());

  const std::regex best("bestmove [a-h][1-8][a-h][1-8][qrbn]?[ \n]");
  for (const char* level : {"easy", "normal", "hard"}) {
    const std::string argument = Joined(keys, "arg", level);
    const std::string go = Joined(keys, "uci-go-option", level);
    std::string options;
    for (int n = 0; keys.count(std::string("option-") + level + "-" + std::to_string(n)); n++) {
      const std::string option = keys.at(std::string("option-") + level + "-" + std::to_string(n));
      const size_t last = option.rfind(' ');
      ASSERT_NE(last, std::string::npos) << option;
      options += "setoption name " + option.substr(0, last) + " value " + option.substr(last + 1) + "\n";
    }
    if (std::string(level) != "hard") {
      EXPECT_NE(options.find("setoption name UCI_LimitStrength value true\n"), std::string::npos) << level;
      EXPECT_NE(options.find("setoption name UCI_Elo value "), std::string::npos) << level;
    }
    Child child = StartProgram(folder, argument.empty() ? nullptr : argument.c_str());
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(Send(child, "uci\nucinewgame\n" + options + "isready\n"));
    ASSERT_TRUE(WaitFor(child, "readyok\n", 5)) << level;
    EXPECT_EQ(child.seen.find("info string"), std::string::npos) << level << child.seen;
    const size_t mark = child.seen.size();
    ASSERT_TRUE(Send(child, "position startpos moves e2e4 e7e5\ngo wtime 30000 btime 30000 " + go + "\n"));
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor(child, "bestmove", 30, mark)) << level;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    ASSERT_TRUE(WaitFor(child, "\n", 1, child.seen.find("bestmove", mark)));
    EXPECT_TRUE(std::regex_search(child.seen.substr(mark), best)) << level << child.seen.substr(mark);
    std::smatch fixed;
    if (std::regex_search(go, fixed, std::regex("movetime ([0-9]+)"))) {
      EXPECT_GT(seconds, 0.8 * std::stod(fixed[1]) / 1000) << level;
    }
    ASSERT_TRUE(Send(child, "quit\n"));
    EXPECT_EQ(Finish(child), 0);
  }
  fs::remove_all(folder);
}

TEST(GuiInstall, PyChessEntryKeepsTheUsersEnginesAndFollowsTheBinary) {
  const std::string folder = FreshFolder();
  const std::string list = folder + "/config/pychess/engines.json";
  const std::string entry = Script("pychess-entry.py") + " '" + ProgramPath() + "'";
  // No list yet: a list of one.
  ASSERT_EQ(RunAsUser(folder, entry), 0);
  std::string text = ReadWholeFile(list);
  EXPECT_EQ(Count(text, "\"name\": \"Marlix\""), 1u) << text;
  EXPECT_EQ(Count(text, "\"command\": \"" + ProgramPath() + "\""), 1u) << text;

  // The user's engines stay; an older Marlix entry takes the new binary and
  // loses the checksum that would let PyChess skip checking it.
  WriteWholeFile(
      list,
      "[{\"name\": \"stockfish\", \"protocol\": \"uci\", \"command\": \"/usr/games/stockfish\"},\n"
      " {\"name\": \"Marlix\", \"protocol\": \"uci\", \"command\": \"/old/marlix\", \"md5\": \"ab\", "
      "\"level\": 7}]\n");
  ASSERT_EQ(RunAsUser(folder, entry), 0);
  ASSERT_EQ(RunAsUser(folder, entry), 0);
  text = ReadWholeFile(list);
  EXPECT_EQ(Count(text, "\"name\": \"Marlix\""), 1u) << text;
  EXPECT_EQ(Count(text, "\"command\": \"/usr/games/stockfish\""), 1u) << text;
  EXPECT_EQ(Count(text, "\"command\": \"" + ProgramPath() + "\""), 1u) << text;
  EXPECT_EQ(Count(text, "\"level\": 7"), 1u) << text;
  EXPECT_EQ(Count(text, "md5"), 0u) << text;

  // A list that cannot be read is left as it is.
  WriteWholeFile(list, "[{\"name\": ");
  ASSERT_EQ(RunAsUser(folder, entry), 0);
  EXPECT_EQ(ReadWholeFile(list), "[{\"name\": ");
  EXPECT_NE(ReadWholeFile(folder + "/said").find("cannot be read"), std::string::npos);
  fs::remove_all(folder);
}

}  // namespace
