#include "search/statistics.h"

#include "board/consistency.h"

uint64_t nodes_full = 0;
uint64_t nodes_quiescence = 0;

uint64_t NodesSearched() { return nodes_full + nodes_quiescence; }
