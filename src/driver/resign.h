// Resigning lost games and offering draws after the program's moves.
#pragma once

#include <cstdint>

#include "driver/globals.h"  // resign_threshold

extern int8_t resign_moves;   // losing searches in a row needed before resigning
extern int8_t draw_moves;     // drawn searches in a row needed before offering a draw
extern int8_t resign_streak;  // current run of losing searches
extern int8_t draw_streak;    // current run of drawn searches

// After a program move scored value (mover's view) by side: resign, offer a draw
// or say nothing, in the form of the current interface.
void ConsiderResignOrDraw(int value, Side side);

// The end-of-game learning hook: feeds the result to book learning when it is on
// and the game has left the book.
void EndOfGameLearning();
