// Printed views of the evaluation: the "score" breakdown and the tables that
// "display" lists.
#pragma once

#include "board/position.h"
#include "eval/eval_state.h"

// Prepares the evaluation for side, to move in pos at the game's move_number, and
// prints the terms of pos's value (White's view) by the evaluator es, each through
// LogPrint at level 1.
void PrintScoreBreakdown(Position& pos, EvalState& es, Side side, int move_number);
// Prepares the evaluation likewise and prints the White and Black tables named
// (pawn, knight, bishop, rook, queen or king) side by side; for "pawn" also the
// weak-pawn files. Returns 0, printing nothing, for any other name.
int PrintEvaluationTable(const char* name, Position& pos, EvalState& es, Side side, int move_number);
