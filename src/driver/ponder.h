// Thinking on the opponent's time: the predicted reply is made on the board and
// the program searches its answer while the opponent thinks.
#pragma once

#include "board/movegen.h"
#include "board/types.h"

// The opponent's legal moves in the position pondering started from, for
// matching what the opponent plays while the ponder search runs.
extern Move ponder_moves[MAX_MOVES_PER_POSITION];
extern int ponder_move_count;
extern Side ponder_side;  // the side to move there (the opponent)

// The pondering settings and what the last ponder search left.
extern int ponder_enabled;       // think on the opponent's time
extern Move expected_reply;      // the move the program expects from the opponent; 0 = none
extern int ponder_completed;     // the last pondering search finished uninterrupted
extern int predicted_move_made;  // the pondered move was played and its search went on
extern char ponder_san[80];      // SAN of the move being pondered, or "none"

// A legal move for side in the game position (state ply_state[0]).
bool LegalAtRoot(Move move, Side side);

// Ponders for side (the opponent, to move now). Returns 1 when the opponent
// played the predicted move during the search, which then went on as the
// program's own search; else 0. The position and the repetition lists are left
// as they were found.
int RunPonder(Side side);
