// The entry point of the search and what its callers read of the result.
#pragma once

#include "board/types.h"
#include "search/limits.h"
#include "search/search_state.h"

// Search kinds.
constexpr int SEARCH_NORMAL = 1;
constexpr int SEARCH_PONDER_MOVE = 2;    // the short search that picks a move to ponder
constexpr int SEARCH_PREPARED_ROOT = 4;  // over a root list the caller prepared

// The result of a search is principal_line[0]: the move to play is path[1] (none
// when line_end is 0: the side has no legal move).
extern LineRecord last_line;  // the line kept from the previous search of the program's move
extern int last_line_score;   // its score
extern int expected_mate;     // a mate score remembered from the last search

// Test-suite state: a search stops early once enough iterations in a row choose a
// solution move (or, in avoid mode, a move that is none of them).
constexpr int MAX_SOLUTION_MOVES = 10;
extern Move solution_moves[MAX_SOLUTION_MOVES];
extern int solution_count;      // moves in solution_moves
extern int avoid_mode;          // the listed moves are the wrong ones
extern int consecutive_solved;  // iterations in a row that chose a solution
extern int early_exit_count;    // that many in a row end the search (default 99)

// Searches the current position for side and returns the score of the chosen move
// from side's point of view.
int IterativeDeepen(Side side, int search_kind);
