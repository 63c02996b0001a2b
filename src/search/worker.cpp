#include "search/worker.h"

#include <memory>

int noise_nodes = 10000;

namespace {

// The first worker lives for the whole run: its ordering memory and the
// evaluator's caches carry from one search to the next, as the game goes on.
Worker& MakeMainWorker() {
  static const std::unique_ptr<Worker> main = std::make_unique<Worker>();
  return *main;
}

}  // namespace

Worker& MainWorker() {
  static Worker& main = MakeMainWorker();
  return main;
}

void EndLineHere(Worker& w, int ply) {
  LineRecord& line = w.principal_line[ply - 1];
  line.path[ply - 1] = w.ply_move[ply - 1];
  line.line_end = static_cast<uint8_t>(ply - 1);
  line.line_source = 0;
  line.line_depth = static_cast<uint8_t>(w.current_iteration);
}

void BackUpLine(Worker& w, int ply) {
  const LineRecord& from = w.principal_line[ply];
  LineRecord& to = w.principal_line[ply - 1];
  for (int i = ply; i <= from.line_end; i++) to.path[i] = from.path[i];
  to.line_end = from.line_end;
  to.line_source = from.line_source;
  to.line_depth = from.line_depth;
  to.path[ply - 1] = w.ply_move[ply - 1];
}

void ResetSearchStatistics(Worker& w) {
  SearchCounters& c = w.counters;
  c.nodes_full.store(0, std::memory_order_relaxed);
  c.nodes_quiescence.store(0, std::memory_order_relaxed);
  c.ext_checks = 0;
  c.ext_recaps = 0;
  c.ext_pawns = 0;
  c.ext_1rep = 0;
  c.tb_probes = 0;
  c.tb_probes_successful = 0;
  c.rules = modern::RuleCounters{};
  w.eval.nodes_evals = 0;
}
