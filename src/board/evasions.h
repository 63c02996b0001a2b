// Replies to check: king steps to safe squares and, against a single checker,
// captures of it and interpositions by men that are not pinned.
#pragma once

#include "board/position.h"
#include "board/types.h"

// Precondition: side is in check. Appends at list and returns the new end.
Move* GenEvasions(const Position& pos, int ply, Side side, Move* list);
