// Printed views of the evaluation: the "score" breakdown and the tables that
// "display" lists.
#pragma once

// Prepares the evaluation for the side to move and prints the terms of the
// current position's value (White's view), each through LogPrint at level 1.
void PrintScoreBreakdown();
// Prepares the evaluation for the side to move and prints the White and Black
// tables named (pawn, knight, bishop, rook, queen or king) side by side; for
// "pawn" also the weak-pawn files. Returns 0, printing nothing, for any other name.
int PrintEvaluationTable(const char* name);
