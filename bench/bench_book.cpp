// The opening book: building a book from a large PGN file end to end (parse,
// sort, merge), reported as moves and games per second with the peak resident
// memory of the process; and the probe from the starting position with the
// default book (build/book/book.bin, made by scripts/make-default-book.sh, or the
// folder in MARLIX_BOOK_DIR), file cache warm.
//
// The PGN is made here: 100,000 games of up to 80 plies, each move chosen at
// random among the legal ones (with comments, glyphs and variations now and then),
// written once to /tmp/marlix-bench-games.pgn and reused.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/attacks.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "board/setup.h"
#include "board/tables.h"
#include "book/book.h"
#include "book/book_build.h"
#include "book/book_file.h"
#include "eval/masks.h"
#include "eval/pawns.h"
#include "platform/output.h"
#include "search/book_hook.h"
#include "search/root.h"
#include "search/transposition.h"
#include "search/worker.h"

namespace {

constexpr int kGames = 100000;
constexpr int kMaxPlies = 80;
constexpr const char* kGameFile = "/tmp/marlix-bench-games.pgn";

void Prepare() {
  static bool ready = false;
  if (ready) return;
  StartupTables();
  InitEvaluationMasks();
  ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
  SetTransTableEntries(1u << 14);
  verbose_level = 0;
  ready = true;
}

uint32_t seed = 2463534242u;
uint32_t Random() {
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return seed;
}

// The legal moves of side in the root position.
int LegalMoves(int side, Move* legal) {
  Move moves[MAX_MOVES_PER_POSITION];
  Move* end = GenCaptures(BoardState, 0, side, moves);
  end = GenQuietMoves(BoardState, 0, side, end);
  int count = 0;
  for (Move* m = moves; m < end; m++) {
    DoMove(BoardState, 0, *m, side);
    if (!InCheck(BoardState, side)) legal[count++] = *m;
    UndoMove(BoardState, 0, *m, side);
  }
  return count;
}

// Writes the games once; returns the number of moves written.
long long WriteGames() {
  static long long moves = -1;
  if (moves >= 0) return moves;
  moves = 0;
  FILE* out = std::fopen(kGameFile, "w");
  if (!out) return 0;
  static const char* kResults[] = {"1-0", "0-1", "1/2-1/2"};
  for (int game = 0; game < kGames; game++) {
    const char* result = kResults[Random() % 3];
    std::fprintf(out, "[Event \"bench %d\"]\n[Site \"here\"]\n[Result \"%s\"]\n\n", game, result);
    StandardStartingBoard();
    int side = WHITE;
    const int plies = 20 + static_cast<int>(Random() % (kMaxPlies - 19));
    for (int ply = 0; ply < plies; ply++) {
      Move legal[MAX_MOVES_PER_POSITION];
      const int count = LegalMoves(side, legal);
      if (count == 0) break;
      const Move move = legal[Random() % count];
      if (side) std::fprintf(out, "%d. ", ply / 2 + 1);
      std::fprintf(out, "%s ", FormatMove(move, side));
      if (Random() % 40 == 0) std::fprintf(out, "{a comment (with a bracket)} ");
      if (Random() % 60 == 0) std::fprintf(out, "$%u ", Random() % 20);
      if (Random() % 80 == 0) std::fprintf(out, "(%d. e4 e5) ", ply / 2 + 1);
      if (ply % 12 == 11) std::fprintf(out, "\n");
      DoMove(BoardState, 0, move, side);
      ply_state[0] = ply_state[1];
      side ^= 1;
      moves++;
    }
    std::fprintf(out, "%s\n\n", result);
  }
  std::fclose(out);
  return moves;
}

// The builder's and the probe's progress lines go to /dev/null while measured.
struct QuietOutput {
  int saved;
  QuietOutput() {
    std::fflush(stdout);
    saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietOutput() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_BuildBook(benchmark::State& state) {
  Prepare();
  const long long moves = WriteGames();
  const long before = PeakKilobytes();
  const std::string target = "/tmp/marlix-bench-book.bin";
  for (auto _ : state) {
    int built = 0;
    {
      QuietOutput quiet;
      BookFile slot = {nullptr, "", false};
      built = BuildBookFromFile(slot, target.c_str(), kGameFile, BOOK_DEFAULT_MAXPLY);
      CloseBookFile(slot);
    }
    if (!built) state.SkipWithError("the book was not built");
  }
  std::remove(target.c_str());
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["games/s"] = benchmark::Counter(kGames, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["peak_MB"] = PeakKilobytes() / 1024.0;
  state.counters["peak_before_MB"] = before / 1024.0;
}
BENCHMARK(BM_BuildBook)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProbeStartingPosition(benchmark::State& state) {
  Prepare();
  const char* folder = std::getenv("MARLIX_BOOK_DIR");
  const std::string directory = folder ? folder : "build/book";
  QuietOutput quiet;
  if (!OpenBookFiles(directory.c_str())) {
    state.SkipWithError(("no book.bin in " + directory).c_str());
    return;
  }
  StandardStartingBoard();
  ply_state[1] = ply_state[0];
  moves_since_book = 0;
  // The root the search would hand the book.
  static SearchLimits limits;
  Worker& w = MainWorker();
  w.pos = BoardState;
  w.limits = &limits;
  BuildRootMoves(w, WHITE);
  int found = 0;
  for (auto _ : state) found += ProbeBook(w, WHITE, limits);
  CloseBookFiles();
  if (!found) state.SkipWithError("the book has no move for the starting position");
}
BENCHMARK(BM_ProbeStartingPosition)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
