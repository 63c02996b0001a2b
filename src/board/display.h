// The text chessboard shown by "display" and written into error reports.
#pragma once

#include <cstdio>

void PrintBoard(FILE* out);
