// Move generation speed: perft from two positions (nodes counted as perft counts
// them: every legal move at every level), and the generators and make/unmake alone.
#include <benchmark/benchmark.h>

#include "board/fen.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/position.h"
#include "board/tables.h"

namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";
constexpr const char* kMiddlegame = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq";

// The tables are built once per process, but the position is loaded on every call: the benchmarks
// share BoardState, and each must start from its own position.
void Prepare(const char* fen) {
  static bool built = false;
  if (!built) {
    StartupTables();
    built = true;
  }
  LoadFenText(fen, 0);
}

void RunPerft(benchmark::State& state, const char* fen, int depth) {
  Prepare(fen);
  uint64_t nodes = 0;
  for (auto _ : state) {
    // Perft starts at ply 1, while loading the position fills ply 0, so the state is copied up
    // before each run.
    ply_state[1] = ply_state[0];
    // Without the reset, a second pass would count the first one's moves again in nodes.
    total_moves = 0;
    Perft(BoardState, 1, depth, side_to_move);
    nodes += total_moves;
  }
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  // The last pass alone, so the figure does not depend on how many iterations the library picks.
  state.counters["nodes"] = static_cast<double>(total_moves);
}

void BM_PerftStart5(benchmark::State& state) { RunPerft(state, kStart, 5); }
void BM_PerftMiddlegame4(benchmark::State& state) { RunPerft(state, kMiddlegame, 4); }

void BM_GenerateAll(benchmark::State& state) {
  Prepare(kMiddlegame);
  Move list[MAX_MOVES_PER_POSITION];
  uint64_t moves = 0;
  for (auto _ : state) {
    Move* end = GenCaptures(BoardState, 0, side_to_move, list);
    // Appends where the captures ended, so end - list covers both kinds: 8 captures followed by 40
    // quiet moves would add 48.
    end = GenQuietMoves(BoardState, 0, side_to_move, end);
    benchmark::DoNotOptimize(end);
    moves += static_cast<uint64_t>(end - list);
  }
  state.counters["moves_per_second"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

void BM_MakeUnmake(benchmark::State& state) {
  Prepare(kMiddlegame);
  Move list[MAX_MOVES_PER_POSITION];
  // The list is made once, outside the timed loop, and is not filtered for check, so a move that
  // exposes the king would be made and unmade too.
  Move* end = GenCaptures(BoardState, 0, side_to_move, list);
  end = GenQuietMoves(BoardState, 0, side_to_move, end);
  uint64_t moves = 0;
  for (auto _ : state) {
    for (Move* m = list; m < end; m++) {
      DoMove(BoardState, 0, *m, side_to_move);
      // Taking the move back at once restores the position the list was made for, which the next
      // move in it relies on.
      UndoMove(BoardState, 0, *m, side_to_move);
    }
    moves += static_cast<uint64_t>(end - list);
  }
  state.counters["moves_per_second"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_PerftStart5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftMiddlegame4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAll);
BENCHMARK(BM_MakeUnmake);
BENCHMARK_MAIN();
