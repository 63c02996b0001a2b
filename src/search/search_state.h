// The per-ply arrays every search level shares and the flags that steer a search.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/types.h"
#include "eval/evaluate.h"  // root_side, which the evaluation reads
#include "eval/score.h"

// One ply of depth, in the 1/60-ply units of the search.
constexpr int PLY = 60;

// A principal line: moves in slots 1..line_end (slot i = the move made at ply i).
struct LineRecord {
  Move path[MAXPLY + 1];  // slot i: the move made at ply i
  uint8_t line_end;       // ply index of the last move of the line
  uint8_t line_source;    // 0 ended by the search, 1 by a table hit, 2 by a tablebase score
  uint8_t line_depth;     // the iteration that made the line
};

// State of the move selector at one ply.
struct SelectStatus {
  int phase;     // the phase the next call works in
  int counter;   // good captures left, or history picks made
  Move* cursor;  // next slot the remaining-moves phase inspects
};

// Room for the move lists of every ply of one line.
constexpr int MOVE_BUFFER_SIZE = PLY_ARRAY_SIZE * MAX_MOVES_PER_POSITION;

// Per-ply search arrays (the root is ply 1).
extern Move move_buffer[MOVE_BUFFER_SIZE];         // every ply's move list, end to end
extern Move* move_list_start[PLY_ARRAY_SIZE + 1];  // list of ply p: [start[p], start[p+1])
extern Move ply_move[PLY_ARRAY_SIZE];              // the move being searched at each ply
extern LineRecord principal_line[PLY_ARRAY_SIZE];  // best line found below each ply
extern SelectStatus next_status[PLY_ARRAY_SIZE];   // move selector state per ply
extern uint8_t ply_in_check[PLY_ARRAY_SIZE];       // side to move at the ply is in check
extern uint8_t extension_flags[PLY_ARRAY_SIZE];    // 1 check, 2 recapture, 4 pawn push, 8 one reply
extern uint8_t ply_phase[PLY_ARRAY_SIZE];          // selector phase that produced ply_move
extern Move table_move[PLY_ARRAY_SIZE];            // move suggested by the table or by IID
extern int sort_scratch[MOVE_BUFFER_SIZE];         // sort keys, by position in the list

// Search control.
extern uint8_t search_aborted;  // set to unwind the whole search at once
extern int time_stop;           // stop votes of the clock; nonzero ends the search
extern int root_window_low;     // the current root window
extern int root_window_high;
extern int root_score;                                // best score at the root in this iteration
extern int current_iteration;                         // iteration number, in plies
extern int selective_depth;                           // deepest ply reached in this iteration (the root
                                                      // is ply 1), quiescence included
extern int fail_high_flag;                            // the root failed high in this iteration
extern int fail_low_flag;                             // the root failed low in this iteration
extern int obvious_move;                              // the best root move looks easy enough to play early
extern uint8_t root_started[MAX_MOVES_PER_POSITION];  // root move handed out in this iteration
extern int nodes_until_check;                         // nodes left until the next time and input check
extern int check_interval;                            // nodes between time and input checks
extern int noise_nodes;                               // most search output waits until this many nodes
extern Move opponent_last_move;                       // the move the opponent played last

// Modes of the searches other parts of the program run.
extern int puzzle_active;      // the short search that picks a move to ponder
extern int annotation_active;  // a game is being annotated
extern int search_only_move;   // > 0 the only root move searched, < 0 a root move skipped
                               // (forced_root_move, when set, takes precedence)
extern uint8_t book_search;    // nonzero while the book searches among its own moves

// What is searching now, and what the last search found; set by the driver
// that starts the searches, read by the search and its output.
extern int analysis_active;      // the analyze loop is running
extern uint8_t think_active;     // a search for the program's move is running
extern uint8_t ponder_active;    // a search on the opponent's time is running
extern int last_search_score;    // score of the last finished search
extern Move forced_root_move;    // the root is restricted to this move by a command; 0 = none
extern int last_move_from_book;  // the program's last move came from the book; a search clears it

// Number of moves in the root list.
inline int RootMoveCount() { return static_cast<int>(move_list_start[2] - move_list_start[1]); }

// The line of ply - 1 becomes the single move made at ply - 1.
void EndLineHere(int ply);
// The line found at ply, headed by the move that led to it, becomes the line of ply - 1.
void BackUpLine(int ply);
