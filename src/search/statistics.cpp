/*
 * Storage for the node, extension and tablebase totals, with one sum and one reset over them.
 */
#include "search/statistics.h"

#include "board/consistency.h"
#include "search/modern_search.h"

uint64_t nodes_full = 0;
uint64_t nodes_quiescence = 0;
uint32_t ext_checks = 0;
uint32_t ext_recaps = 0;
uint32_t ext_pawns = 0;
uint32_t ext_1rep = 0;
uint32_t tb_probes = 0;
uint32_t tb_probes_successful = 0;

uint64_t NodesSearched() { return nodes_full + nodes_quiescence; }

void ResetSearchStatistics() {
  nodes_full = 0;
  nodes_quiescence = 0;
  // Belongs to the evaluation, but is cleared here so that it covers the same search as the node
  // counts.
  nodes_evals = 0;
  ext_checks = 0;
  ext_recaps = 0;
  ext_pawns = 0;
  ext_1rep = 0;
  tb_probes = 0;
  tb_probes_successful = 0;
  modern::ResetRuleCounters();
}
