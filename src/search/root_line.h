// The root line as text, and its moves put back into the table.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/worker.h"

// Root score as shown to the front end: from White's view during analysis.
int DisplayScore(const SearchLimits& limits, int score);
// Builds the text of principal_line[1] from the root position into out. With
// extend, a line that ended in a table hit is first lengthened from the table.
// With store, each move is put back into the table as a move-only entry.
void BuildRootLineText(Worker& w, Side side, bool extend, bool store, char* out);
// Plays principal_line[1] from the root and stores its moves as move-only entries.
void StoreRootLine(Worker& w, Side side);
// A root report of the worker's state now: value from the root side's view, bound
// 0 exact, 1 a fail high and -1 a fail low of move, text the line as shown.
RootReport RootReportOf(Worker& w, int value, Side side, int bound, Move move, const char* text);
// Reports a move of a remembered line that is not valid in its position.
void ReportBogusMove(int ply, Move move);
