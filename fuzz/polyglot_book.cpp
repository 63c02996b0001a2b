// The Polyglot book reader over any file: opened (or refused), its entries listed
// and the book probed from the standard position along the moves it chooses, as
// the program plays them. Every move the probe chooses must be one of the root moves.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "book/polyglot_book.h"
#include "book/polyglot_probe.h"
#include "driver/commands.h"
#include "fuzz_support.h"
#include "search/root.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/worker.h"

namespace {

constexpr int kProbedPlies = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareProgram();
  SetUpGameStart();
  // The first byte chooses between the heaviest move and a draw by weight.
  polyglot_best_move = size > 0 && (data[0] & 1);
  WriteScratchFile("polyglot.bin", std::string(reinterpret_cast<const char*>(data), size));
  std::string problem;
  if (!OpenPolyglotBook("polyglot.bin", &problem)) return 0;
  static SearchLimits limits;
  for (int ply = 0; ply < kProbedPlies; ply++) {
    const Side side = side_to_move;
    ListPolyglotEntries(side);
    Worker& w = MainWorker();
    w.pos = BoardState;
    w.pos.ply_state[1] = w.pos.ply_state[0];
    w.limits = &limits;
    BuildRootMoves(w, side);
    const Move move = ProbePolyglotBook(w.pos, side, w.move_list_start[1], RootMoveCount(w), limits);
    if (!move) break;
    if (!IsRootMove(w, move)) {
      std::fprintf(stderr, "the Polyglot book chose %s, which is no legal move\n", FormatMove(move, side));
      std::abort();
    }
    PlayGameMove(BoardState, move, side);
    side_to_move = !side;
  }
  ClosePolyglotBook();
  return 0;
}
