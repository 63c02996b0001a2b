// The Polyglot book: the key of a position, and the probe at the root (key,
// halving search in the file, entries matched to the root moves, choice) for a
// position the book holds and one it lacks, file cache warm. Two books: Debian's
// gnuchess-book (/usr/share/games/gnuchess/book.bin, 180358 entries) and one of
// 4194304 entries (64 MB) of random keys written once to /tmp/marlix-bench-polyglot.bin,
// with the starting position's twenty moves among them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "board/setup.h"
#include "board/tables.h"
#include "book/polyglot_book.h"
#include "book/polyglot_key.h"
#include "book/polyglot_probe.h"
#include "eval/masks.h"
#include "platform/output.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/worker.h"

namespace {

constexpr const char* kGnuChessBook = "/usr/share/games/gnuchess/book.bin";
constexpr const char* kLargeBook = "/tmp/marlix-bench-polyglot.bin";
constexpr uint64_t kLargeEntries = uint64_t{1} << 22;
constexpr uint64_t kStartKey = 0x463b96181691fc9cULL;

void Prepare() {
  static bool ready = false;
  if (ready) return;
  StartupTables();
  InitEvaluationMasks();
  verbose_level = 0;
  ready = true;
}

void PutBig(unsigned char* out, uint64_t value, int count) {
  for (int i = count - 1; i >= 0; i--, value >>= 8) out[i] = static_cast<unsigned char>(value);
}

// Writes the large book once: random keys, and the twenty moves of the start.
bool WriteLargeBook() {
  if (access(kLargeBook, R_OK) == 0) return true;
  uint64_t seed = 88172645463325252ULL;
  std::vector<uint64_t> keys(kLargeEntries - 20);
  for (uint64_t& key : keys) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    key = seed;
  }
  for (int i = 0; i < 20; i++) keys.push_back(kStartKey);
  std::sort(keys.begin(), keys.end());
  FILE* out = std::fopen(kLargeBook, "wb");
  if (!out) return false;
  // The start's moves: the eight pawns' single and double steps and the knights'
  // four moves, in the format's words.
  static const uint16_t kStartMoves[20] = {0x210, 0x218, 0x251, 0x259, 0x292, 0x29a, 0x2d3,
                                           0x2db, 0x314, 0x31c, 0x355, 0x35d, 0x396, 0x39e,
                                           0x3d7, 0x3df, 0x050, 0x052, 0x195, 0x197};
  int start_index = 0;
  unsigned char entry[16];
  bool written = true;
  for (const uint64_t key : keys) {
    PutBig(entry, key, 8);
    PutBig(entry + 8, key == kStartKey ? kStartMoves[start_index++ % 20] : 0x31c, 2);
    PutBig(entry + 10, 1 + key % 1000, 2);
    PutBig(entry + 12, 0, 4);
    written = written && std::fwrite(entry, sizeof entry, 1, out) == 1;
  }
  return std::fclose(out) == 0 && written;
}

SearchLimits probe_limits;

// Sets up the position after moves (coordinate text) with its root moves on the first worker.
Worker& Position(const std::vector<const char*>& moves) {
  StandardStartingBoard();
  for (const char* text : moves) {
    const Move move = ParseMove(text, side_to_move, 1);
    PlayGameMove(BoardState, move, side_to_move);
    side_to_move ^= 1;
  }
  Worker& w = MainWorker();
  w.pos = BoardState;
  w.pos.ply_state[1] = w.pos.ply_state[0];
  w.limits = &probe_limits;
  BuildRootMoves(w, side_to_move);
  return w;
}

void BM_PolyglotKey(benchmark::State& state) {
  Prepare();
  Position({"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6", "b1c3", "a7a6"});
  for (auto _ : state) benchmark::DoNotOptimize(PolyglotKey(BoardState, BoardState.ply_state[0], side_to_move));
}
BENCHMARK(BM_PolyglotKey);

// state.range(0): 0 the gnuchess book, 1 the large one; range(1): 1 a position
// the book holds (the start), 0 one it lacks.
void BM_PolyglotProbe(benchmark::State& state) {
  Prepare();
  const bool large = state.range(0) == 1;
  if (large && !WriteLargeBook()) {
    state.SkipWithError("cannot write the large book");
    return;
  }
  std::string problem;
  if (!OpenPolyglotBook(large ? kLargeBook : kGnuChessBook, &problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  polyglot_best_move = true;
  Worker& w = state.range(1) ? Position({}) : Position({"a2a3", "h7h6", "h2h3", "a7a6"});
  int found = 0;
  for (auto _ : state)
    found += ProbePolyglotBook(w.pos, side_to_move, w.move_list_start[1], RootMoveCount(w), probe_limits) != 0;
  ClosePolyglotBook();
  state.counters["entries"] = large ? static_cast<double>(kLargeEntries) : 180358;
  if ((found > 0) != (state.range(1) == 1)) state.SkipWithError("the book did not answer as expected");
}
BENCHMARK(BM_PolyglotProbe)
    ->ArgNames({"large", "held"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
