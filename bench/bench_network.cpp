// The network's cost per call in each instruction-set form this processor runs:
// the output (the value from an accumulator), one quiet move's update, one
// capture's update and a refresh, over 600 positions reached by random play.
// The hand-set evaluation of the same positions is bench_eval.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/eval/eval_support.h"
#include "eval/network.h"
#include "eval/network_kernels.h"

// Empty, because this process runs no other tests whose settings would need restoring.
void SaveEvaluationGlobals() {}

namespace {

// One position with the squares for its updates. The squares are picked by occupancy alone, so
// from and to need not form a legal move; the updates take only man codes and squares.
struct Sample {
  BoardStateRecord board;
  Side side;
  int from, to;  // a man of the side to move and an empty square: a quiet move's update
  int victim;    // a square of an opposing man: a capture's
};

// Built on the first call and kept, so every form of every benchmark works on the same positions
// in the same order.
const std::vector<Sample>& Samples() {
  static std::vector<Sample> samples;
  if (samples.empty()) {
    for (const std::string& fen : RandomPlayPositions(BenchmarkStarts(), 4, 30, 7)) {
      LoadFenText(fen.c_str(), 0);
      // The -1 marks a square not found yet.
      Sample s = {BoardState, side_to_move, -1, -1, -1};
      for (int square = 0; square < 64; square++) {
        const int code = s.board.board[square];
        if (code == 0 && s.to < 0) s.to = square;
        // Codes are positive for White, negative for Black and 0 for an empty square. With White
        // to move, code 3 gives true == true and is an own man; code -3 gives false != true below
        // and is a victim. The first own man and first empty square are kept, but the last
        // opposing man, as victim has no "not found yet" test.
        if (code && (code > 0) == (s.side == WHITE) && s.from < 0) s.from = square;
        if (code && (code > 0) != (s.side == WHITE)) s.victim = square;
      }
      samples.push_back(s);
    }
  }
  return samples;
}

// Returns true after marking the benchmark as skipped. Callers must then return at once, before
// any kernel of that form runs, as the processor lacks its instructions.
template <typename Form>
bool Skip(benchmark::State& state) {
  if (Form::Runs()) return false;
  state.SkipWithError("this processor lacks the instruction set");
  return true;
}

template <typename Form>
void Output(benchmark::State& state) {
  if (Skip<Form>(state)) return;
  const nnue::Network& net = nnue::EmbeddedNetwork();
  std::vector<nnue::Accumulator> accs(Samples().size());
  // The accumulators are filled before the timed loop, so only the output step is measured.
  for (size_t i = 0; i < accs.size(); i++) nnue::kernels::Refresh<Form>(net, Samples()[i].board, &accs[i]);
  for (auto _ : state)
    for (size_t i = 0; i < accs.size(); i++)
      benchmark::DoNotOptimize(nnue::kernels::Evaluate<Form>(net, accs[i], Samples()[i].side));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * accs.size()));
}

// The move and its reverse: two updates per position.
template <typename Form>
void QuietUpdate(benchmark::State& state) {
  if (Skip<Form>(state)) return;
  const nnue::Network& net = nnue::EmbeddedNetwork();
  nnue::Accumulator acc;
  // One accumulator, filled from the first position, takes the updates of all samples. It does not
  // describe the other boards, which is enough here because only the cost of an update is
  // measured.
  nnue::kernels::Refresh<Form>(net, Samples()[0].board, &acc);
  for (auto _ : state) {
    for (const Sample& s : Samples()) {
      const int code = s.board.board[s.from];
      nnue::kernels::MoveMan<Form>(net, &acc, code, s.from, s.to);
      nnue::kernels::MoveMan<Form>(net, &acc, code, s.to, s.from);
    }
    benchmark::DoNotOptimize(acc);
  }
  // Two updates per sample: 600 positions count as 1200 items per iteration.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 2 * Samples().size()));
}

template <typename Form>
void CaptureUpdate(benchmark::State& state) {
  if (Skip<Form>(state)) return;
  const nnue::Network& net = nnue::EmbeddedNetwork();
  nnue::Accumulator acc;
  nnue::kernels::Refresh<Form>(net, Samples()[0].board, &acc);
  for (auto _ : state) {
    for (const Sample& s : Samples()) {
      const int code = s.board.board[s.from];
      // The victim's square is passed twice, as the square moved to and as the square of the
      // captured man; the two differ only in an en passant capture. Nothing is taken back here, so
      // the changes build up in acc.
      nnue::kernels::MoveCapturing<Form>(net, &acc, code, s.from, s.victim, s.board.board[s.victim], s.victim);
    }
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Samples().size()));
}

template <typename Form>
void Refresh(benchmark::State& state) {
  if (Skip<Form>(state)) return;
  const nnue::Network& net = nnue::EmbeddedNetwork();
  nnue::Accumulator acc;
  for (auto _ : state) {
    // The qualified name picks the kernel, not this benchmark of the same name. Each call rebuilds
    // acc from a whole board, so no earlier fill is needed.
    for (const Sample& s : Samples()) nnue::kernels::Refresh<Form>(net, s.board, &acc);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Samples().size()));
}

using nnue::kernels::Scalar;
BENCHMARK_TEMPLATE(Output, Scalar);
BENCHMARK_TEMPLATE(QuietUpdate, Scalar);
BENCHMARK_TEMPLATE(CaptureUpdate, Scalar);
BENCHMARK_TEMPLATE(Refresh, Scalar);
#if defined(__x86_64__)
using nnue::kernels::Avx2;
using nnue::kernels::Avx512;
// Compiled in for x86-64 only; whether the processor can run a form is decided at run time by
// Skip.
BENCHMARK_TEMPLATE(Output, Avx2);
BENCHMARK_TEMPLATE(QuietUpdate, Avx2);
BENCHMARK_TEMPLATE(CaptureUpdate, Avx2);
BENCHMARK_TEMPLATE(Refresh, Avx2);
BENCHMARK_TEMPLATE(Output, Avx512);
BENCHMARK_TEMPLATE(QuietUpdate, Avx512);
BENCHMARK_TEMPLATE(CaptureUpdate, Avx512);
BENCHMARK_TEMPLATE(Refresh, Avx512);
#endif

}  // namespace

BENCHMARK_MAIN();
