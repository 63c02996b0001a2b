// What the search prints while it runs: root changes, iteration ends, fail lows.
#pragma once

#include <cstdint>

#include "board/types.h"

constexpr int LINE_TEXT_SIZE = 1024;
// Text of the last line shown (SAN moves, each after a blank); the driver may reset it.
extern char last_line_text[LINE_TEXT_SIZE];

// Commentary levels for a chess server (whispering shows the line text).
extern int kibitz_level;
extern int whisper_level;

// Root score as shown to the front end: from White's view during analysis.
int DisplayScore(int score);
// Nodes searched so far in this search.
uint64_t SearchNodes();
// Prints text after its header line: cut at the first blank at or after column 34
// (the blank is dropped), later pieces indented by 38 blanks, so that they line up
// with the moves of the first piece under the header's "variation".
void PrintWrappedLine(const char* text);
// Builds the text of principal_line[1] from the root position into out. With
// extend, a line that ended in a table hit is first lengthened from the table.
// With store, each move is put back into the table as a move-only entry.
void BuildRootLineText(Side side, bool extend, bool store, char* out);
// Plays principal_line[1] from the root and stores its moves as move-only entries.
void StoreRootLine(Side side);
// Reports a move of a remembered line that is not valid in its position.
void ReportBogusMove(int ply, Move move);
// The fail-low report of the root; value is the bound the root move failed at.
void PrintFailLow(Side side, int value);
// The report at the end of an iteration with score value.
void PrintIterationEnd(int value);
