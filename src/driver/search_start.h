// Starting searches of the game: the limits every search of the program starts
// from, and the one call that searches the game's position and keeps the result.
#pragma once

#include "board/types.h"
#include "search/iterate.h"
#include "search/limits.h"

// The limits the program's state gives a search now: the sd and st settings, the
// clocks, what the program is doing (its own move, pondering, analysis, an
// annotation, the puzzle), the line kept from the last search and the game's
// facts. Callers change what their search needs beyond that.
SearchLimits GameSearchLimits();

// Searches the game's position for side (the side to move there) within limits,
// and keeps what it found: last_search, last_search_score and whether the book
// chose the move.
const SearchResult& SearchGame(Side side, const SearchLimits& limits);

// The score of a move a search played without searching it (the only legal
// move, or the book's): a short search of that move alone, which reports as
// every search does, no deeper than depth (0: its own depth); last_search_score
// takes its score.
void ScorePlayedMove(Side side, Move move, int depth);
// Whether the last search played its move unsearched.
bool PlayedUnsearched(const SearchResult& result);
