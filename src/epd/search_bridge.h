// The program's search run for the toolkit's position, and its results as EPD values.
#pragma once

#include "search/iterate.h"

// Searches the program's position (equal to the toolkit's current position)
// for side (1 White, 0 Black); a position with one legal move is not searched
// (its result has depth and nodes 0). The value is in thousandths of a pawn from
// side's view; the principal line is kept for the next search.
SearchResult GlueSearch(int side);

// The EPD ce value of a search value: mates in the 32768 - 2n / 2n - 32767
// form, other values in hundredths of a pawn.
int EpdCentipawns(int value);
