// The text chessboard shown by "display" and written into error reports.
#pragma once

#include <cstdint>
#include <cstdio>

void PrintBoard(FILE* out);
// The same for a board of its own (64 piece codes, a1 first).
void PrintBoardFrom(FILE* out, const int8_t* board);
