// The capture-only search at the leaves of the tree.
#pragma once

#include "board/types.h"
#include "search/worker.h"

// Fail-hard search of captures and promotions for side at ply; the result lies in
// [alpha, beta]. When it is above alpha, principal_line[ply - 1] holds its line.
int QSearch(Worker& w, int alpha, int beta, Side side, int ply);
