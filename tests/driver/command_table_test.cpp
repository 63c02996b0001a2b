// Which command a typed word selects: the table order and the exact-match rows
// decide every abbreviation.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../board/test_support.h"
#include "board/position.h"
#include "board/setup.h"
#include "driver/command_table.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "platform/input.h"

namespace {

struct Resolution {
  const char* word;
  const char* command;  // nullptr: no command, the word is read as a move
};

// clang-format off
const Resolution kResolutions[] = {
    // The single letters.
    {"a", "alarm"}, {"b", "black"}, {"d", "display"}, {"e", "echo"}, {"h", "history"},
    {"l", "learn"}, {"n", "name"}, {"p", "perf"}, {"q", "end"}, {"r", "rating"},
    {"s", "savegame"}, {"t", "test"}, {"w", "whisper"}, {"x", "xboard"},
    // Exact rows take only their whole word.
    {"book", "book"}, {"books", "books"}, {"boo", nullptr}, {"depth", "depth"}, {"dep", nullptr},
    {"hint", "hint"}, {"hin", nullptr}, {"post", "post"}, {"pos", nullptr}, {"pon", "ponder"}, {"nopost", "nopost"},
    {"remove", "remove"}, {"rem", nullptr}, {"undo", "undo"}, {"und", nullptr},
    // Longer abbreviations and alternative names.
    {"bl", "black"}, {"be", "bench"}, {"whit", "white"}, {"wh", "whisper"}, {"otim", "otime"}, {"sd", "sd"},
    {"st", "st"}, {"ti", "time"}, {"timel", "timeleft"}, {"perft", "perft"}, {"per", "perf"},
    {"quit", "end"}, {"reada", "read"}, {"rea", "read"}, {"res", "reset"}, {"resi", "resign"},
    {"savep", "savepos"}, {"se", "search"}, {"set", "settc"}, {"setb", "setboard"},
    {"winboard", "xboard"}, {"DR", "auto232"}, {"SR", "savegame"}, {"AN", "new"},
    {"hash", "hash"}, {"hashp", "hashp"}, {"i", "ics"}, {"inp", "input"}, {"inf", "info"},
    // "ed" is no abbreviation of edit; "edi" is.
    {"ed", nullptr}, {"edi", "edit"},
    // The path settings are recognised by the word "path" anywhere in them.
    {"logpath", "logpath"}, {"bookpath", "logpath"}, {"tbpath", "logpath"}, {"pa", nullptr},
    // Words of the protocol that are not in the table, and moves.
    {"go", nullptr}, {"move", nullptr}, {"e4", nullptr}, {"Nf3", nullptr}, {"O-O", nullptr},
};
// clang-format on

TEST(CommandTable, WordsSelectTheDocumentedCommands) {
  for (const Resolution& r : kResolutions) {
    const char* found = ResolveCommand(r.word);
    if (r.command) {
      ASSERT_NE(found, nullptr) << r.word;
      EXPECT_EQ(std::string(found), r.command) << r.word;
    } else {
      EXPECT_EQ(found, nullptr) << r.word << " selected " << (found ? found : "");
    }
  }
}

// Whatever sets up a position or rebuilds the game waits while a search runs on
// the board (wild 7 once loaded its position under a search and wrecked it).
TEST(CommandTable, GameChangesAreRefusedWhileSearching) {
  EnsureTables();
  InitialPosition();
  const uint64_t key = BoardState.hash_key;
  const char* kRefused[] = {"wild=7",  "setboard=8/8/8/8/8/8/8/K6k/w",
                            "new",     "reset=1",
                            "undo",    "remove",
                            "force",   "white",
                            "black",   "read",
                            "edit",    "analyze",
                            "input=x", "search=e4"};
  for (uint8_t* flag : {&think_active, &ponder_active}) {
    *flag = 1;
    for (const char* command : kRefused) EXPECT_EQ(ExecuteCommand(command), COMMAND_REFUSED) << command;
    *flag = 0;
  }
  EXPECT_EQ(BoardState.hash_key, key);
}

// An optional argument stands on the command's own line: blanks before the end
// of the line must not pull in the next line's first word ("savegame " then
// "quit" wrote a file named quit and lost the command).
TEST(CommandArguments, PeekedArgumentNeverCrossesTheLineEnd) {
  struct Case {
    const char* input;     // what follows the command word
    const char* argument;  // what PeekArgument takes
    const char* next;      // the token read afterwards
  };
  // clang-format off
  const Case kCases[] = {
      {" game.pgn\nquit\n", "game.pgn", "quit"}, {"\t 3 x\n", "3", "x"},
      {" \nquit\n", "", "quit"},                 {"  \t \r\nquit\n", "", "quit"},
      {"\nquit\n", "", "quit"},                  {"quit\n", "", "quit"},  // nothing is lost
      {"   ", "", ""},
  };
  // clang-format on
  for (const Case& c : kCases) {
    FILE* input = std::tmpfile();
    ASSERT_NE(input, nullptr);
    std::fputs(c.input, input);
    std::rewind(input);
    command_source = input;
    char argument[ARGUMENT_SIZE];
    char next[ARGUMENT_SIZE];
    EXPECT_EQ(PeekArgument(argument, sizeof argument), c.argument[0] ? 1 : 0) << c.input;
    EXPECT_STREQ(argument, c.argument) << c.input;
    ReadToken(input, next, sizeof next);
    EXPECT_STREQ(next, c.next) << c.input;
    command_source = stdin;
    std::fclose(input);
  }
}

}  // namespace
