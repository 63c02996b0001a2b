// The Polyglot book at the root of a search, and its entries listed for a person.
#pragma once

#include "board/position.h"
#include "board/types.h"
#include "search/limits.h"

// The move the Polyglot book plays for side in the root position (its state at
// ply 1), one of the count root moves (the legal moves the search would search),
// chosen by weight; or 0 when no book is open, it holds no playable move here,
// the search is not one for a move to play (analysis, annotation, a test suite)
// or it searches a root move the user named.
Move ProbePolyglotBook(Position& pos, Side side, const Move* root_moves, int count, const SearchLimits& limits);

// Prints the Polyglot book's entries for the game position, side to move: each
// with the legal move it names, its weight, its share of the playable moves'
// weights and its learn value.
void ListPolyglotEntries(Side side);
