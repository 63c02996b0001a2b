// Counters the search keeps for its reports.
#pragma once

#include <cstdint>

extern uint64_t nodes_full;        // interior nodes searched
extern uint64_t nodes_quiescence;  // quiescence nodes searched
