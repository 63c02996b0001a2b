// Which command a typed word selects: the table order and the exact-match rows
// decide every abbreviation.
#include <gtest/gtest.h>

#include <string>

#include "driver/command_table.h"

namespace {

struct Resolution {
  const char* word;
  const char* command;  // nullptr: no command, the word is read as a move
};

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
    {"bl", "black"}, {"whit", "white"}, {"wh", "whisper"}, {"otim", "otime"}, {"sd", "sd"},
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

}  // namespace
