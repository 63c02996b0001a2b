// The position learning ring over any file: position.bin opened as at start-up,
// its header read, its positions fed to the transposition table as a search
// after the book does, and new positions stored into it in place. Once a store
// has succeeded the file reads as a sound ring again, holding the new entry.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/game.h"
#include "board/position.h"
#include "book/book.h"
#include "book/learn.h"
#include "book/learn_position.h"
#include "driver/commands.h"
#include "fuzz_support.h"
#include "search/learn_hook.h"
#include "search/transposition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareProgram();
  // A small table, so that the learned positions are stored somewhere.
  static const bool table = SetTransTableEntries(1024) != 0;
  if (!table) std::abort();
  SetUpGameStart();
  WriteScratchFile("position.bin", std::string(reinterpret_cast<const char*>(data), size));
  std::remove("position.lrn");
  learning_mode = LEARN_BOOK | LEARN_POSITION;
  OpenLearningFiles(".");
  moves_since_book = 1;
  LoadPositionLearning();
  for (int store = 1; store <= 2 && position_bin_file; store++) {
    PositionHeader before;
    ReadPositionHeader(position_bin_file, &before);
    if (!StorePositionEntry(position_bin_file, PositionData(60 * store, 0, -400 * store, 1),
                            BoardState.hash_key + store, true))
      continue;
    PositionHeader after;
    if (!ReadPositionHeader(position_bin_file, &after) ||
        after.entry_count !=
            (before.entry_count < POSITION_RING_SLOTS ? before.entry_count + 1 : before.entry_count)) {
      std::fprintf(stderr, "a stored position left position.bin unsound\n");
      std::abort();
    }
  }
  CloseLearningFiles();
  return 0;
}
