// Writing moves: SAN, the long form and coordinates. Each returns a buffer of its
// own that its next call overwrites.
#pragma once

#include "board/position.h"
#include "board/types.h"

// SAN of a move of side in the game's position (state ply_state[0]).
const char* FormatMove(Move move, Side side);
// The same in pos at ply, a position inside a tree.
const char* FormatMoveAt(Position& pos, int ply, Move move, Side side);

// The long form of a move, read off the move word alone and never played: piece
// letter, from-square, 'x' for a capture, to-square, "=" and the promotion letter.
const char* FormatMoveLong(Move move);
// Coordinate text of a move (e2e4, e7e8Q), as front ends read it.
const char* CoordinateText(Move move);
