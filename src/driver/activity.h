// What the program is doing and what its searches left: the driver's side of the
// searches it starts. The search itself reads none of it; the driver hands it
// over in each search's limits (driver/search_start.h).
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/worker.h"

// What is searching now.
extern uint8_t think_active;   // a search for the program's move is running
extern uint8_t ponder_active;  // a search on the opponent's time (or of analysis) is running
extern int analysis_active;    // the analyze loop is running
extern int puzzle_active;      // the short search that picks a move to ponder is running
extern int annotation_active;  // a game is being annotated

// The user's limits (sd and st commands); 0 = none.
extern int fixed_depth;      // iterations to search
extern int fixed_move_time;  // hundredths of a second per move
// Lines an analysis finds and reports, ranked (multipv); 1 = the best alone.
extern int analysis_lines;
// The rating the program's play is limited to (elo); 0 = its full strength.
extern int strength_elo;

// What the searches of the game left.
extern LineRecord last_line;                 // the line kept from the previous search of the program's move
extern int last_line_score;                  // its score
extern int last_search_score;                // score of the last finished search
extern int last_move_from_book;              // the program's last move came from the book
extern Move forced_root_move;                // the root is restricted to this move by a command; 0 = none
extern Move opponent_last_move;              // the move the opponent played last
extern SearchResult last_search;             // the last search's whole result
extern char last_line_text[LINE_TEXT_SIZE];  // the text of the last line shown
