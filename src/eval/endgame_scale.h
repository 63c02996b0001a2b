// Endings the network scores as a win that are mostly drawn: how much of its
// value such a position keeps, for the side the value favours.
#pragma once

#include "board/position.h"
#include "board/types.h"

// The share out of kScaleFull of a value for White (stronger = WHITE) or for
// Black that the position keeps: kScaleFull for most positions, less when the
// stronger side has no pawn and at most a minor piece more than the other, or
// in rook and pawn against rook with the defending king in front of the pawn.
constexpr int kScaleFull = 16;
int EndgameScale(const BoardStateRecord& b, Side stronger);
