// Counters the search keeps for its reports, reset at the start of every search.
#pragma once

#include <cstdint>

#include "eval/evaluate.h"  // nodes_evals, the evaluation's own counter

extern uint64_t nodes_full;            // interior nodes searched
extern uint64_t nodes_quiescence;      // quiescence nodes searched
extern uint32_t ext_checks;            // moves extended for giving check
extern uint32_t ext_recaps;            // moves extended as recaptures
extern uint32_t ext_pawns;             // pawn pushes to the seventh rank or passed-pawn pushes extended
extern uint32_t ext_1rep;              // only replies extended
extern uint32_t tb_probes;             // endgame tablebase probes made
extern uint32_t tb_probes_successful;  // tablebase probes that found the position

// Nodes searched so far: interior plus quiescence.
uint64_t NodesSearched();
// Zeroes every counter above.
void ResetSearchStatistics();
