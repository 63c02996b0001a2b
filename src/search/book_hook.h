// What the search asks of the opening book at the start of a search. Provided by
// the book (book/book_probe.cpp).
#pragma once

// 1 when the book chose the move to play for side at the root: the move is then
// the one-move line principal_line[1] (a search among the book moves may have
// left a longer one). 0 when the book has nothing to say; the root list is then
// that of the search.
int ProbeBook(int side);
