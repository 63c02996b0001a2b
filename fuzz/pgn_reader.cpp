// The PGN reader over any text, with its moves played as "read" plays them.
#include <cstdio>

#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/pgn_reader.h"
#include "board/position.h"
#include "driver/commands.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareProgram();
  SetUpGameStart();
  // Mode "r" only reads, so the input bytes stay unchanged although the cast drops their const. A
  // null stream ends the run before anything is read.
  FILE* game = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!game) return 0;
  char buffer[256];
  char word[256];
  char value[128];
  for (;;) {
    const PgnItem item = NextPgnItem(game, buffer, sizeof buffer, word, sizeof word);
    if (item == PGN_END) break;
    if (item == PGN_TAG) {
      // The value found is dropped: a FEN tag does not set up the board, so later moves are still
      // parsed in the running position.
      TagValue(buffer, "FEN", value, sizeof value);
      continue;
    }
    if (item != PGN_MOVE) continue;
    const Move move = ParseMove(buffer, side_to_move, 1);
    // A word that names no move leaves board and side as they were, so the next word is tried for
    // the same side.
    if (!move) continue;
    PlayGameMove(BoardState, move, side_to_move);
    side_to_move = !side_to_move;
  }
  std::fclose(game);
  return 0;
}
