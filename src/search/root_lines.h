// Several lines at the root (a front end's MultiPV, and the choice of a player of
// limited strength): each iteration looks for the best line, then for the best
// without the first moves of the lines before it, and ranks them by score.
#pragma once

#include "board/types.h"
#include "search/limits.h"
#include "search/worker.h"

// Sets up the lines of a search on its first worker: as many as the limits ask
// for (at least wanted), no more than there are root moves to head them.
void PrepareRootLines(Worker& w, const SearchLimits& limits, int wanted);

// One iteration of every line; returns the best line's value and leaves its line
// in principal_line[1]. A search stopped on the way keeps, for the lines it did
// not finish, what the iteration before found.
int SearchRootLines(Worker& w, Side side);

// Reports the ranked lines the last iteration left, best first, as the end of an
// iteration; the text of the best line stays in line_text.
void ReportRootLines(Worker& w, Side side);
