// What the search asks of the opening book at the start of a search. Provided by
// the book (book/book_probe.cpp).
#pragma once

#include "board/types.h"
#include "search/limits.h"
#include "search/worker.h"

// 1 when the book chose the move to play for side at the root of w's search
// (within limits): the move is then the one-move line principal_line[1] (a search
// among the book moves may have left a longer one). 0 when the book has nothing
// to say; the root list is then that of the search.
int ProbeBook(Worker& w, Side side, const SearchLimits& limits);
