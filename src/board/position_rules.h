// Positions the program refuses to play from: the search, the evaluation and the
// material counters assume one king a side, no more men than a game can produce,
// no pawn on the first or last rank, and no king that the side to move could
// capture.
#pragma once

#include <cstdint>

#include "board/types.h"

// Why the board (64 piece codes, a1 first) with the given side to move cannot be
// played, as a message without its newline; nullptr when it can.
const char* WhyImpossible(const int8_t* board, Side side);
