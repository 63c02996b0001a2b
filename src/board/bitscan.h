// Bit scans over the board layout in which square s is bit 63 - s.
#pragma once

#include "board/types.h"

// Square of the most significant set bit: the lowest-numbered square; 64 when empty.
inline int LowestSquare(Bitboard b) { return b ? __builtin_clzll(b) : NO_SQUARE; }

// Square of the least significant set bit: the highest-numbered square; 64 when empty.
inline int HighestSquare(Bitboard b) { return b ? 63 - __builtin_ctzll(b) : NO_SQUARE; }

inline int CountSquares(Bitboard b) { return __builtin_popcountll(b); }

// The same scans done with the 16-bit tables built at start-up; the fast forms
// above must agree with these, which the tests check.
int LowestSquareByTable(Bitboard b);
int HighestSquareByTable(Bitboard b);
int CountSquaresByLoop(Bitboard b);
