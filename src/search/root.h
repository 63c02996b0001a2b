// The root of the search: its move list, ordered once, and its search.
#pragma once

#include "board/types.h"
#include "search/worker.h"

// Generates and orders the legal root moves of side into the root list of w.
void BuildRootMoves(Worker& w, Side side);
// Searches the root list with the window (alpha, beta) to depth; the root is ply.
int RootSearch(Worker& w, int alpha, int beta, Side side, int depth, int ply);
// The report of a root move that beat alpha (value) or beta: it moves to the head
// of the list, and the new best line or the fail high is reported.
void RootOutput(Worker& w, int value, int beta);
// What side stands to lose on square by the cheapest capture there.
int SquareExchangeScore(const BoardStateRecord& b, int square, Side side);
