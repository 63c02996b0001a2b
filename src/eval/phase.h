// Game-phase flags, kept per game and set before each search, and the
// per-search preparation of the evaluation.
#pragma once

#include "board/position.h"
#include "board/types.h"

extern int phase_opening;  // 1 while the game is in its opening
extern int phase_middle;   // 1 in the middle game; neither flag means the ending
extern int phase_end;      // 1 in the ending
extern int test_mode;      // a test suite is running: the hash tables are left alone

// Decides the game phase for the root position (root.ply_state[1], at the game's
// move_number) and rebuilds the pawn piece-square tables; clears the hash tables
// when the root side or the phase differ from the previous call. side is the side
// to move at the root.
void SetupEvaluation(const Position& root, Side side, int move_number);
// The phase flags alone (with their message): no tables, no clearing.
void UpdateGamePhase(const Position& root, int move_number);
