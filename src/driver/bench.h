// The "bench" command: a fixed-depth search of fixed positions whose node total
// is the search's signature (any change of the searched tree changes it).
#pragma once

#include <cstdint>

// Depth of every bench search, in plies.
constexpr int BENCH_DEPTH = 9;

// Set while the bench searches: input typed meanwhile waits for it to finish.
extern bool bench_running;

// Searches every bench position to depth from empty tables of a fixed size and
// with the settings of a new game, prints "Bench: N nodes M nps" and returns N
// (0 when the tables could not be had). The game in progress, the settings and
// the table sizes are as before afterwards; the tables are left empty.
uint64_t RunBench(int depth);

// The "bench" command: RunBench at BENCH_DEPTH.
int CommandBench(const char* word);
