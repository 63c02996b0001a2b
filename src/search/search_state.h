// The records every search level shares: the ply unit, the principal line and
// the move selector's state at one ply.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/types.h"
#include "eval/score.h"

// One ply of depth, in the 1/60-ply units of the search.
constexpr int PLY = 60;
// The deepest iteration a search begins.
constexpr int MAX_ITERATIONS = 60;

// A principal line: moves in slots 1..line_end (slot i = the move made at ply i).
struct LineRecord {
  Move path[MAXPLY + 1];  // slot i: the move made at ply i
  uint8_t line_end;       // ply index of the last move of the line
  uint8_t line_source;    // 0 ended by the search, 1 by a table hit, 2 by a tablebase score
  uint8_t line_depth;     // the iteration that made the line
};

// State of the move selector at one ply.
struct SelectStatus {
  int phase;     // the phase the next call works in
  int counter;   // good captures left, or history picks made
  Move* cursor;  // next slot the remaining-moves phase inspects
};

// Room for the move lists of every ply of one line.
constexpr int MOVE_BUFFER_SIZE = PLY_ARRAY_SIZE * MAX_MOVES_PER_POSITION;

// Most search output waits until a search has taken this many nodes (the
// "noise" setting; front ends that show every line set it to 0).
extern int noise_nodes;
