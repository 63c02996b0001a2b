// The book reader over any file: opened as book.bin and as books.bin, probed
// from the standard position along the moves it chooses, as the program plays
// them, and then taught the line, which writes the learned values back into
// the clusters. Every move the probe chooses must be one of the root moves, and
// learning never changes the size of the book.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "book/book.h"
#include "book/book_file.h"
#include "book/learn_book.h"
#include "driver/commands.h"
#include "fuzz_support.h"
#include "search/book_hook.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/book_hook.h"
#include "search/worker.h"

namespace {

constexpr int kProbedPlies = 8;

long SizeOf(const char* name) {
  FILE* file = std::fopen(name, "rb");
  if (!file) return -1;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareProgram();
  SetUpGameStart();
  const std::string bytes = BookFileFromInput(data, size);
  WriteScratchFile("book.bin", bytes);
  WriteScratchFile("books.bin", bytes);
  OpenBookFiles(".");
  // The modes that choose without a search of their own.
  book_select_mode = 1 + (size ? data[0] : 0) % 7;
  moves_since_book = 0;

  static LearnLine line;
  line.plies = 0;
  line.standard_start = true;
  for (int ply = 0; ply < kProbedPlies; ply++) {
    const Side side = side_to_move;
    // The root the search hands the book.
    static SearchLimits limits;
    Worker& w = MainWorker();
    w.pos = BoardState;
    w.pos.ply_state[1] = w.pos.ply_state[0];
    w.limits = &limits;
    BuildRootMoves(w, side);
    if (!ProbeBook(w, side, limits)) break;
    const Move move = w.principal_line[1].path[1];
    if (!IsRootMove(w, move)) {
      std::fprintf(stderr, "the book chose %s, which is no legal move\n", FormatMove(move, side));
      std::abort();
    }
    std::snprintf(line.moves[line.plies++], LEARN_MOVE_TEXT, "%s", FormatMove(move, side));
    PlayGameMove(BoardState, move, side);
    side_to_move = !side;
  }
  if (line.plies > 0) LearnBookLine(line, 1, size ? data[size - 1] * 37 - 4000 : 0, 10, 0);
  CloseBookFiles();
  if (SizeOf("book.bin") != static_cast<long>(bytes.size())) {
    std::fprintf(stderr, "learning changed the size of the book\n");
    std::abort();
  }
  return 0;
}
