// The workers beside the first: the modern style's parallel search. They search
// the same root as the first worker, each on its own copy, and share what they
// find through the transposition table; the first worker keeps the clock, talks
// to the front end and decides when all of them stop.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/worker.h"

// The number of threads a search may use (the first worker's included), 1..256.
constexpr int MAX_SEARCH_THREADS = 256;
int SearchThreads();
// Sets it; the helpers are made (or ended) now, never while a search runs.
void SetSearchThreads(int threads);

// Before a search led by main: the helpers' nodes of the last search no longer count.
void ResetSearchThreads(const Worker& main);
// Called by the first worker's search when its iterations begin and end: the
// helpers start on its root (when its style uses threads), and are stopped and
// waited for.
void StartHelpers(Worker& main, Side side);
void StopHelpers(Worker& main);

// Nodes of the running (or last) search, every worker's together, and the
// number of workers that take part in it.
uint64_t SearchNodes();
int ActiveWorkers();
// With helpers under a node limit: the nodes the first worker w may search before
// its next check, claimed from what the limit leaves (0 when it is spent).
int ClaimSearchNodes(const Worker& w);
