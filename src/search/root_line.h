// The root line as text, and its moves put back into the table.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/limits.h"
#include "search/worker.h"

// Root score as shown to the front end: from White's view during analysis.
int DisplayScore(const SearchLimits& limits, int score);
// Builds the text of principal_line[1] from the root position into out. With
// extend, a line that ended in a table hit is first lengthened from the table.
// With store, each move is put back into the table as a move-only entry.
void BuildRootLineText(Worker& w, Side side, bool extend, bool store, char* out);
// Plays principal_line[1] from the root and stores its moves as move-only entries.
void StoreRootLine(Worker& w, Side side);
// Reports a move of a remembered line that is not valid in its position.
void ReportBogusMove(int ply, Move move);
