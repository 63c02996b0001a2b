// The program's search run for the toolkit's position, and its results as EPD values.
#pragma once

// Searches the program's position (equal to the toolkit's current position)
// for side (1 White, 0 Black) with search kind; a position with one legal move
// is not searched. The value is in thousandths of a pawn from side's view; the
// principal line is kept for the next search.
int GlueSearch(int side, int kind);

// The EPD ce value of a search value: mates in the 32768 - 2n / 2n - 32767
// form, other values in hundredths of a pawn.
int EpdCentipawns(int value);
