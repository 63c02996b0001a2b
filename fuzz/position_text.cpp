// The position text reader: any line either sets up a position the program can
// play, which it writes back in a form that reads as the same position, or
// leaves the position as it was.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/game.h"
#include "board/fen.h"
#include "board/position.h"
#include "driver/commands.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareProgram();
  SetUpGameStart();
  const std::string text = InputText(data, size, 120);
  LoadFenText(text.c_str(), 0);
  char written[128];
  WriteFen(written, side_to_move, 1);
  const uint64_t key = BoardState.hash_key;
  const Side side = side_to_move;
  LoadFenText(written, 0);
  if (BoardState.hash_key != key || side_to_move != side) {
    std::fprintf(stderr, "position text %s read back as another position\n", written);
    std::abort();
  }
  return 0;
}
