// The tablebase generator: time per class, each made from scratch in a
// temporary folder (the classes it reaches are made once, beforehand).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "epdkit/epd_tbclass.h"
#include "epdkit/epd_tbgen.h"

namespace {

void GenerateClass(benchmark::State& state, const char* name) {
  // All the classes use this one folder name, so the removal at the end is what gives the next
  // benchmark an empty start.
  const std::string folder = (std::filesystem::temp_directory_path() / "marlix-bench-tbgen").string();
  std::filesystem::create_directories(folder);
  EPDTablebaseSet set;
  set.directory = folder;
  std::vector<EPDGenerationReport> reports;
  // Untimed: it leaves the class and the ones it depends on in the folder, so that the timed
  // calls, which pass true to make the class again, don't pay for the others.
  EPDEnsureTablebase(set, EPDClassIndex(name), false, reports);
  for (auto _ : state) EPDEnsureTablebase(set, EPDClassIndex(name), true, reports);
  std::filesystem::remove_all(folder);
}

void BM_TbgenKQK(benchmark::State& state) { GenerateClass(state, "KQK"); }
void BM_TbgenKPK(benchmark::State& state) { GenerateClass(state, "KPK"); }
void BM_TbgenKBNK(benchmark::State& state) { GenerateClass(state, "KBNK"); }
void BM_TbgenKQKR(benchmark::State& state) { GenerateClass(state, "KQKR"); }
void BM_TbgenKRPK(benchmark::State& state) { GenerateClass(state, "KRPK"); }
void BM_TbgenKPKP(benchmark::State& state) { GenerateClass(state, "KPKP"); }

BENCHMARK(BM_TbgenKQK)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TbgenKPK)->Unit(benchmark::kMillisecond);
// One timed pass is fixed here instead of letting the library pick a count; the untimed
// preparation in GenerateClass still comes on top of it.
BENCHMARK(BM_TbgenKBNK)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TbgenKQKR)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TbgenKRPK)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TbgenKPKP)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
