// Recomputes every redundant field of the position and stops the program on the
// first sign of corruption, with a report of what disagrees.
#pragma once

#include "board/position.h"
#include "board/types.h"

// Returns only when the position agrees with itself; otherwise reports each fault,
// the move just played, the board, the caller and nodes (the node count the
// caller's search has reached), and exits with 1.
void CheckPosition(const Position& pos, int ply, Move move, const char* caller, uint64_t nodes);

// The checks alone: prints each fault found and returns how many there were.
int CountPositionFaults(const Position& pos, int ply);
