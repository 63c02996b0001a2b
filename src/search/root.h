// The root of the search: the root move list, its search and its reports.
#pragma once

#include "board/types.h"

// Fills the ply-1 list with the legal moves of side, ordered by a one-ply score,
// the previous principal move first; decides whether the best move is easy.
void BuildRootMoves(Side side);
// Searches the root list to depth (1/60 ply); ply is 1.
int RootSearch(int alpha, int beta, Side side, int depth, int ply);
// A root move scored above alpha: move it to the front and report it.
void RootOutput(int value, int beta);
// What side wins by capturing the man on square with its cheapest attacker, both
// sides then going on cheapest first, each free to stop; 0 without an attacker.
int SquareExchangeScore(int square, Side side);
