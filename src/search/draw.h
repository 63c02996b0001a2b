// Draw rules: the value of a draw with its contempt, repetitions inside the
// search and in the game, and the material too thin to mate.
#pragma once

#include "board/position.h"
#include "eval/evaluate.h"

// The draw settings of the commands.
extern int fixed_draw_score;  // when set the draw value is draw_score unchanged
extern int draw_score;        // draw value in 1/1000 pawn

// The draw value from root_side's point of view (contempt by phase and clock).
int DrawValue();
// A search holds the draw value of the settings at its start (and after each of its
// looks at the input) for all its workers, and releases it at its end.
void HoldDrawValue();
void ReleaseDrawValue();
// The draw value seen by side: DrawValue is from the root side's view.
int SideDrawValue(Side side);
// Search rule: stores pos's key in the slot of this node in side's list and
// answers 1 when it repeats a position since the last irreversible move.
int IsRepetition(Position& pos, Side side, int ply);
// Game rule for pos with side to move, after its last move has been appended:
// 2 for the fifty-move rule, 1 for a threefold repetition, 0 otherwise.
int IsGameRepetition(const Position& pos, Side side);
// No pawns and under 5 units of pieces each (at most one minor or two knights).
int BareMinors(const BoardStateRecord& b);
