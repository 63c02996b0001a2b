// The entry point of the search and what its callers get back.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/types.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/worker.h"

// What a finished search found.
struct SearchResult {
  LineRecord line;             // the move to play is path[1]; none when line_end is 0 (no legal move)
  int score = 0;               // of the chosen move, from the side's point of view
  int last_score = 0;          // the score of the last iteration that ended inside its window
  int depth = 0;               // the last iteration begun
  int book_move = -1;          // 1 the book chose the move, 0 the search did, -1 the search ended
                               // before it asked the book (no move, or a single one)
  uint64_t nodes = 0;          // all workers together
  uint32_t start_time = 0;     // ClockNow when the search (after the book) started
  uint32_t end_time = 0;       // and when it ended
  int cpu_percent = 100;       // process time over elapsed time
  int consecutive_solved = 0;  // the test-suite rule's count at the end
  bool aborted = false;        // the search was stopped before it ended by itself
};

// Searches root (its side to move is side, its state in root.ply_state[0]) within
// limits on the first worker, and on helpers beside it where the style and the
// thread setting say so; reports through the installed reporter.
SearchResult RunSearch(const Position& root, Side side, const SearchLimits& limits);
// The same on a worker of the caller's (it becomes the first worker of that search).
SearchResult RunSearch(Worker& w, const Position& root, Side side, const SearchLimits& limits);

// The iterations of a search on a worker that holds its root position (state at
// ply 0); returns the score of the chosen move, which is principal_line[0]. The
// book runs its own search among its moves through it, on the first worker.
int IterativeDeepen(Worker& w, Side side, const SearchLimits& limits);

// One iteration of w's search at w.current_iteration: the root searched within its
// window, widened and searched again while it fails; returns its value. The
// first worker reports its fail lows.
int SearchIteration(Worker& w, Side side);

// Whether the worker's search is to end: it unwinds, or (the first worker) the
// clock or the front end voted to stop.
bool Stopped(const Worker& w);

// The root moves of side in root, legal and in the order the search takes them:
// the root list the search would build, for a caller that prepares its own
// (limits give the seed line). Returns how many went into moves.
int OrderedRootMoves(const Position& root, Side side, const SearchLimits& limits, Move* moves);
// The root list as the last search left it (its best move first, the rest as it
// last ordered them). Returns how many went into moves.
int LastRootMoves(Move* moves);
// The text of line (slots 1..line_end) from root, as the search shows its lines.
void RootLineText(const Position& root, Side side, const LineRecord& line, char* text);
