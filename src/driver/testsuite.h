// The test-suite runner: a batch of positions, each searched with the current
// time or depth settings and scored against its listed solution moves.
#pragma once

#include <cstdint>
#include <cstdio>

// Solved iterations in a row that end a suite position's search early (default 99).
extern int early_exit_count;

// Totals of one run, as its summary reports them.
struct SuiteTotals {
  int right;            // positions whose chosen move solved them
  int wrong;            // positions searched and not solved
  uint64_t nodes;       // nodes of every search
  int depth_total;      // iterations reached, summed over the positions
  uint32_t time_total;  // search time in hundredths of a second
};

// Reads suite from its current place, three lines per position:
//   title <text>       shown in a frame (cut to 65 characters)
//   setboard <FEN>     the position
//   solution <moves>   the right moves; a move ending in '?' makes the list the
//                      wrong moves instead, one ending in '!' makes it right again
// The solution line starts the search of the position. "end" or the end of the
// input stops the run; other tokens are skipped. Prints a verdict per position
// and the summary, restores the draw setting, the early-exit count and the test
// flag of the evaluation, and returns the totals. The caller owns the stream.
SuiteTotals RunTestSuite(FILE* suite);
