// The "polyglot" command at the console: naming a book (a path of any length,
// blanks included), its choice setting, the listing of the position's entries,
// refusals and closing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/setup.h"
#include "board/test_support.h"
#include "book/book_test_support.h"
#include "book/polyglot_book.h"
#include "book/polyglot_test_support.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "platform/output.h"
#include "search/search_state.h"

namespace {

// Each test feeds the command through a temporary file that stands in for the console. The open
// book, its choice setting and the command source are globals, so TearDown puts them back for the
// next test.
class PolyglotCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureTables();
    InitialPosition();
    saved_verbose_ = verbose_level;
    verbose_level = 1;
  }
  void TearDown() override {
    // Must come before the fclose, or the global would still point at a closed stream.
    command_source = stdin;
    if (script_) std::fclose(script_);
    ClosePolyglotBook();
    polyglot_best_move = false;
    think_active = 0;
    verbose_level = saved_verbose_;
    // Empty unless LongBook ran. The book goes first, because rmdir removes only an empty folder.
    if (!long_folder_.empty()) {
      std::remove((long_folder_ + "/my book.bin").c_str());
      rmdir(long_folder_.c_str());
    }
  }
  // Runs "polyglot" with rest as the rest of its line; returns what it printed.
  std::string Polyglot(const std::string& rest, int expected = COMMAND_DONE) {
    // The stream of the previous call stays open until here, since command_source still points at
    // it after that call returns.
    if (script_) std::fclose(script_);
    script_ = std::tmpfile();
    std::fputs((rest + "\n").c_str(), script_);
    // Without the rewind the command would start reading at the end of the text just written.
    std::rewind(script_);
    command_source = script_;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExecuteCommand("polyglot"), expected) << rest;
    return testing::internal::GetCapturedStdout();
  }
  // A book of three entries for the start in a folder of a 250-character name.
  std::string LongBook() {
    // 250 characters stay within the usual limit of 255 for one name, while the whole path, with
    // its 12-character file part, passes 255.
    long_folder_ = folder_.path + "/" + std::string(250, 'x');
    mkdir(long_folder_.c_str(), 0700);
    const uint64_t start = 0x463b96181691fc9cULL;
    const std::string path = long_folder_ + "/my book.bin";
    // e2e5 is no legal move from the start, yet it has the largest weight, so a listing that
    // counted it would show different shares.
    WritePolyglotFile(path, {{start, PolyglotMoveWord("e2e4"), 30, 7},
                             {start, PolyglotMoveWord("e2e5"), 50, 0},
                             {start, PolyglotMoveWord("d2d4"), 10, 0}});
    return path;
  }

  TestFolder folder_;
  std::string long_folder_;
  FILE* script_ = nullptr;
  int saved_verbose_ = 0;
};

TEST_F(PolyglotCommandTest, NamesListsChoosesAndCloses) {
  const std::string path = LongBook();
  // The blanks around the path are dropped, the one inside "my book.bin" is kept.
  EXPECT_EQ(Polyglot("  " + path + "  "),
            "polyglot book [" + path + "]: 3 entries, draws its move by weight.\n");
  // Shares count legal entries only: 30 / (30 + 10) = 75% and 10 / 40 = 25%.
  EXPECT_EQ(Polyglot("show"), "polyglot book [" + path +
                                  "], key 463b96181691fc9c: 3 moves\n"
                                  "  move     entry  weight   share       learn\n"
                                  "  e4       e2e4        30   75.0%           7\n"
                                  "  -        e2e5        50       -           0  (not legal here)\n"
                                  "  d4       d2d4        10   25.0%           0\n");
  EXPECT_EQ(Polyglot("best"), "polyglot book [" + path + "]: 3 entries, plays its heaviest move.\n");
  EXPECT_EQ(Polyglot("random"), "polyglot book [" + path + "]: 3 entries, draws its move by weight.\n");
  // 20 bytes are one 16-byte entry and 4 bytes over.
  folder_.Write("odd.bin", std::string(20, 'x'));
  EXPECT_EQ(Polyglot(folder_.File("odd.bin")),
            "polyglot book refused: " + folder_.File("odd.bin") +
                " is not a Polyglot book: its size, 20 bytes, is not a multiple of 16.\n"
                "polyglot book [" +
                path + "] stays in use.\n");
  // An empty rest reports the open book, here also proof that the refusal changed nothing.
  EXPECT_EQ(Polyglot(""), "polyglot book [" + path + "]: 3 entries, draws its move by weight.\n");
  // Listing plays moves on the board: not while a search runs.
  think_active = 1;
  Polyglot("show", COMMAND_REFUSED);
  think_active = 0;
  EXPECT_EQ(Polyglot("off"), "polyglot book [" + path + "] closed.\n");
  EXPECT_EQ(Polyglot("show"), "no polyglot book is open.\n");
  // With no book open, the refusal has no "stays in use" line.
  EXPECT_EQ(
      Polyglot(folder_.File("missing.bin")),
      "polyglot book refused: cannot read " + folder_.File("missing.bin") + ": No such file or directory.\n");
}

}  // namespace
