// Pseudo-legal move generation in two disjoint batches, and the validity test for
// moves remembered from other positions.
#pragma once

#include "board/types.h"

// Room every caller leaves for the moves of one position.
constexpr int MAX_MOVES_PER_POSITION = 256;

// Captures and queen promotions of side wtm, appended at list; returns the new end.
Move* GenCaptures(int ply, int wtm, Move* list);
// Every other pseudo-legal move of side wtm (castling, quiet moves, under-promotions).
Move* GenQuietMoves(int ply, int wtm, Move* list);
// 1 when move is pseudo-legal for side wtm in the current position and ply_state[ply].
int IsMoveValid(int ply, int wtm, Move move);
