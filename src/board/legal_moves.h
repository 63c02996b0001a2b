// The legal moves of a position: what the generators give that leaves no check.
#pragma once

#include "board/position.h"
#include "board/types.h"

// Whether move is a legal move of side in pos at ply (made and taken back at ply).
bool IsLegalMove(Position& pos, int ply, Side side, Move move);
// The legal moves of side in pos at ply, captures first, into out; their number.
int GenLegalMoves(Position& pos, int ply, Side side, Move* out);
