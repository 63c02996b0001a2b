// The EPD toolkit's mailbox generator: perft leaves per second from the
// standard start position (depth 5) and the middlegame "kiwipete" (depth 4).
#include <benchmark/benchmark.h>

#include "epdkit/epd_moves.h"
#include "epdkit/epd_record.h"

namespace {

void RunPerft(benchmark::State& state, const char* fields, int depth) {
  EPDRecord record;
  EPDDecode(fields, record);
  uint64_t nodes = 0, last = 0;
  for (auto _ : state) {
    last = EPDPerft(record.position, depth);
    nodes += last;
  }
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["nodes"] = static_cast<double>(last);
}

void BM_EpdPerftStart5(benchmark::State& state) {
  RunPerft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5);
}
void BM_EpdPerftKiwipete4(benchmark::State& state) {
  RunPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4);
}

BENCHMARK(BM_EpdPerftStart5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EpdPerftKiwipete4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
