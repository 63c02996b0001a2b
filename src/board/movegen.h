// Pseudo-legal move generation in two disjoint batches, and the validity test for
// moves remembered from other positions.
#pragma once

#include "board/position.h"
#include "board/types.h"

// Room every caller leaves for the moves of one position.
constexpr int MAX_MOVES_PER_POSITION = 256;

// Captures and queen promotions of side, appended at list; returns the new end.
Move* GenCaptures(const Position& pos, int ply, Side side, Move* list);
// Every other pseudo-legal move of side (castling, quiet moves, under-promotions).
Move* GenQuietMoves(const Position& pos, int ply, Side side, Move* list);
// 1 when move is pseudo-legal for side in pos with the state pos.ply_state[ply].
int IsMoveValid(const Position& pos, int ply, Side side, Move move);
