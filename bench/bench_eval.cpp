// Evaluations per second over a fixed set of positions reached by random play
// from opening, middle-game and ending start positions.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/eval/eval_support.h"

// The benchmark is a process of its own: there are no other tests whose settings
// would need restoring.
void SaveEvaluationGlobals() {}

namespace {

struct Snapshot {
  BoardStateRecord board;
  PlyState state;
  int wtm;
};

const std::vector<Snapshot>& Positions() {
  static std::vector<Snapshot> snapshots;
  if (snapshots.empty()) {
    for (const std::string& fen : RandomPlayPositions(BenchmarkStarts(), 4, 30, 7)) {
      LoadFenText(fen.c_str(), 0);
      snapshots.push_back({BoardState, ply_state[0], side_to_move});
    }
  }
  return snapshots;
}

void Prepare(size_t pawn_hash_bytes) {
  const auto& positions = Positions();
  ResizePawnHashTable(pawn_hash_bytes);
  PrepareEvaluation("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", WHITE);
  (void)positions;
}

void Run(benchmark::State& state, bool clear_each_pass) {
  const auto& positions = Positions();
  int64_t evaluations = 0;
  for (auto _ : state) {
    if (clear_each_pass) ClearPawnHashTable();
    for (const Snapshot& p : positions) {
      static_cast<BoardStateRecord&>(BoardState) = p.board;
      ply_state[0] = p.state;
      ply_state[1] = p.state;
      benchmark::DoNotOptimize(EvaluatePosition(BoardState, Eval(), 1, p.wtm, -99999, 99999));
    }
    evaluations += static_cast<int64_t>(positions.size());
  }
  state.SetItemsProcessed(evaluations);
  state.counters["positions"] = static_cast<double>(positions.size());
}

// Pawn hash warm after the first pass: the structures are found in the table.
void BM_EvaluateWithPawnHash(benchmark::State& state) {
  Prepare(DEFAULT_PAWN_HASH_BYTES);
  Run(state, false);
}
BENCHMARK(BM_EvaluateWithPawnHash);

// The table emptied before every pass: each structure is computed once per pass.
void BM_EvaluateColdPawnHash(benchmark::State& state) {
  Prepare(DEFAULT_PAWN_HASH_BYTES);
  Run(state, true);
}
BENCHMARK(BM_EvaluateColdPawnHash);

// No table at all: every pawn structure is computed every time.
void BM_EvaluateWithoutPawnHash(benchmark::State& state) {
  Prepare(0);
  Run(state, false);
}
BENCHMARK(BM_EvaluateWithoutPawnHash);

}  // namespace

BENCHMARK_MAIN();
