// The interior search: fail-hard principal-variation alpha-beta below the root.
#pragma once

#include "board/types.h"
#include "search/worker.h"

// Searches side's position at ply to depth (1/60 ply); do_null = 1 allows a null
// move. The result lies in [alpha, beta], or is 0 when the search is abandoned.
int AlphaBeta(Worker& w, int alpha, int beta, Side side, int depth, int ply, int do_null);
