// Search speed: a fixed set of positions searched to a fixed depth from empty
// tables, reported as nodes (interior plus quiescence) per second.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "board/fen.h"
#include "board/game.h"
#include "board/position.h"
#include "board/tables.h"
#include "driver/globals.h"
#include "eval/masks.h"
#include "eval/pawns.h"
#include "platform/output.h"
#include "search/iterate.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "search/worker.h"

namespace {

constexpr const char* kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ",
    "r4rk1/1b3ppp/p3p3/1p2P3/3N4/1B6/PP3PPP/R4RK1 b",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
    "8/5pk1/6p1/3P4/1p3P2/1P4P1/6K1/8 w",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
};
constexpr int kDepth = 8;

void Prepare() {
  static bool ready = false;
  if (ready) return;
  StartupTables();
  InitEvaluationMasks();
  ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
  verbose_level = 0;
  ready = true;
}

// One search of a position from the state a new game starts with.
uint64_t SearchPosition(const char* fen) {
  LoadFenText(fen, 0);
  WipeHashTables();
  ClearKillersAndHistory(MainWorker());
  SearchLimits limits;
  limits.depth = kDepth;
  return RunSearch(BoardState, side_to_move, limits).nodes;
}

// The argument is the number of transposition entries N (96 bytes each).
void BM_SearchFixedDepth(benchmark::State& state) {
  Prepare();
  const auto entries = static_cast<uint32_t>(state.range(0));
  if (trans_table_entries != entries && !SetTransTableEntries(entries)) {
    state.SkipWithError("no memory for the transposition table");
    return;
  }
  uint64_t nodes = 0;
  for (auto _ : state) {
    for (const char* fen : kPositions) nodes += SearchPosition(fen);
  }
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
// The default table (768K bytes), the bench command's 6 MB, and "hash 256M".
BENCHMARK(BM_SearchFixedDepth)
    ->Arg(DEFAULT_TRANS_TABLE_ENTRIES)
    ->Arg(1 << 16)
    ->Arg(1 << 21)
    ->Unit(benchmark::kMillisecond);

// The same positions and depth under the modern search style.
void BM_SearchFixedDepthModern(benchmark::State& state) {
  search_style = STYLE_MODERN;
  BM_SearchFixedDepth(state);
  search_style = STYLE_CLASSIC;
}
BENCHMARK(BM_SearchFixedDepthModern)->Arg(DEFAULT_TRANS_TABLE_ENTRIES)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
