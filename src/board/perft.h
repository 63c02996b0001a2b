// Counting and timing the move generators and make/unmake.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/types.h"

// Legal moves counted at every level of the tree by the last perft.
extern uint64_t total_moves;

// Adds every legal move of the tree below ply of pos (depth plies deep) to
// total_moves, listing the first trace_depth plies in SAN.
void Perft(Position& pos, int ply, int depth, Side side);

// The leaves of the tree below ply of pos, depth plies deep (1 for depth 0):
// the count front ends and other engines give for a perft.
uint64_t PerftLeaves(Position& pos, int ply, int depth, Side side);

// Deepest perft depth the per-ply arrays allow.
constexpr int MAX_PERFT_DEPTH = MAXPLY - 2;

// The "perft" command: counts from the game's position and prints the total.
// A depth outside 1..MAX_PERFT_DEPTH is refused with a message.
void PerftCommand(int depth);
// The "perf" command: times generation alone, then generation with make/unmake.
void PerfCommand();
