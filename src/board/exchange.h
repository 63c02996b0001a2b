// Static exchange evaluation: what moving a man to a square wins or loses once both
// sides have captured there in the cheapest order, each free to stop.
#pragma once

#include "board/position.h"
#include "board/types.h"

// Value of a man by signed board code (both colours); a king counts 400000.
extern const int piece_value_table[15];
inline int PieceValue(int code) { return piece_value_table[code + 7]; }

// Expected result for side of moving the man on from to to in b, in 1/1000 pawn.
int ExchangeScore(const BoardStateRecord& b, int from, int to, Side side);
// The same by the first, slower method (the tests check the two agree).
int ExchangeScoreByLines(const BoardStateRecord& b, int from, int to, Side side);
