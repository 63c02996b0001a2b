// The command interpreter fed a whole input stream, as the main loop feeds it
// between searches: every token offered as a command, else read as a move and
// played. Commands that end the program (the UCI dialogue among them: it ends
// the program at the end of its input), search, wait for the keyboard or read
// and write files named by the input are passed over: the target runs in one
// process, and the input must not pick the files.
#include <cstdio>
#include <cstring>

#include "board/game.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "driver/command_table.h"
#include "driver/commands.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "fuzz_support.h"
#include "platform/input.h"

namespace {

constexpr const char* kPassedOver[] = {
    "end",     "exit", "analyze", "annotate", "test",    "perf",  "perft", "help",
    "input",   "read", "log",     "savegame", "savepos", "book",  "books", "import",
    "logpath", "hash", "hashp",   "settc",    "auto232", "bench", "uci",
};

bool PassedOver(const char* token) {
  // The command word is the token before its inline argument.
  char word[256];
  std::snprintf(word, sizeof word, "%s", token);
  word[std::strcspn(word, "=")] = '\0';
  word[std::strcspn(word, "/")] = '\0';
  const char* command = ResolveCommand(word);
  if (!command) return false;
  for (const char* name : kPassedOver) {
    if (!std::strcmp(command, name)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareProgram();
  SetUpGameStart();
  ClearGameRecord();
  force_mode = 1;
  xboard_mode = 0;
  ics_mode = 0;
  FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!stream) return 0;
  FILE* saved = command_source;
  command_source = stream;
  char token[256];
  while (command_source == stream && ReadToken(stream, token, sizeof token)) {
    if (PassedOver(token)) continue;
    if (ExecuteCommand(token) != NOT_A_COMMAND) continue;
    const Move move = ParseMove(token, side_to_move, 1);
    if (!move) continue;
    RecordAndPlay(move, side_to_move);
    side_to_move = !side_to_move;
    if (side_to_move) full_move_number++;
  }
  command_source = saved;
  std::fclose(stream);
  verbose_level = 0;
  return 0;
}
