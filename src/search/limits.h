// What a search may do, as a value: the front end that starts a search fills one
// SearchLimits and hands it over; the search and its clock read nothing else of
// the front end's settings.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/types.h"
#include "search/search_state.h"

// Search kinds.
constexpr int SEARCH_NORMAL = 1;
constexpr int SEARCH_PONDER_MOVE = 2;    // the short search that picks a move to ponder
constexpr int SEARCH_PREPARED_ROOT = 4;  // over the root moves the limits name
constexpr int SEARCH_BOOK = 8;           // the book's own search among its moves

// The clocks a search is timed by, in hundredths of a second; the moves count
// for the program.
struct ClockState {
  int own = 180000;  // the program's clock
  int opponent = 180000;
  int increment = 0;
  int moves_to_control = 60;  // moves left to the time control
  int sudden_death_mode = 0;  // 1 sudden death, 2 sudden death after the primary control
  int control_moves = 60;     // moves and time of the primary control
  int control_time = 180000;
  int time_used = 0;             // what the program spent on its last move
  int time_used_opponent = 0;    // what the opponent spent on its last move
  bool front_end = false;        // a front end keeps the clock: it counts, and so does its lag
  bool automatic_usage = false;  // spend more when ahead on the clock in sudden death, less when behind
  bool ponder_enabled = false;   // the program thinks on the opponent's time as well
};

// A search's test-suite rule: it stops early once enough iterations in a row
// choose a solution move (or, in avoid mode, a move that is none of them).
constexpr int MAX_SOLUTION_MOVES = 10;
struct SolutionRule {
  Move moves[MAX_SOLUTION_MOVES];
  int count = 0;
  bool avoid = false;   // the listed moves are the wrong ones
  int early_exit = 99;  // that many solved iterations in a row end the search
};

struct SearchLimits {
  int kind = SEARCH_NORMAL;
  // How it ends.
  int depth = 0;            // iterations to search; 0 = no limit
  int move_time = 0;        // hundredths of a second per move; 0 = none
  uint64_t nodes = 0;       // nodes of all workers together; 0 = none
  bool infinite = false;    // the clock never ends it: analysis, or a front end's "go infinite"
  bool ponder = false;      // on the opponent's time: the clock waits for a ponder hit
  bool own_move = false;    // the program's own move: an iteration past the target is not started
  bool annotation = false;  // a game being annotated: a single legal move is searched too
  bool analysis = false;    // scores are shown from White's view, checks come every 4000 nodes
  bool puzzle = false;      // the search that picks a move to ponder, and the book's search inside it
  // What it finds: the best lines, ranked, each headed by another root move
  // (1: the best line alone), and the strength it plays at (0: its full strength).
  int lines = 1;
  int strength_elo = 0;
  // Where it starts.
  ClockState clock;
  int move_number = 1;          // the game's full-move number
  Move opponent_last_move = 0;  // the move the opponent played last, 0 when unknown
  int previous_score = 0;       // the score of the last search, which the clock compares with
  LineRecord seed{};            // a line from an earlier search to begin with (line_end 0: none)
  int seed_score = 0;           // its score
  int expected_mate = 0;        // a mate score the search must beat to stop on a mate
  // Root moves: one alone (> 0) or all but one (< 0), and for SEARCH_PREPARED_ROOT
  // and SEARCH_BOOK the whole root list.
  int only_move = 0;
  Move root_moves[MAX_MOVES_PER_POSITION];
  int root_move_count = 0;
  SolutionRule solutions;
};
