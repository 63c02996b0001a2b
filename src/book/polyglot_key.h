// The Polyglot key of a position: the 64-bit key every Polyglot book is sorted by.
#pragma once

#include <cstdint>

#include "board/position.h"

// Key of the men in board, the castling rights and en-passant square of state and
// side to move. The en-passant file counts only when a pawn of side stands beside
// the pawn that has just made its double step, whether or not taking it is legal.
uint64_t PolyglotKey(const BoardStateRecord& board, const PlyState& state, Side side);
