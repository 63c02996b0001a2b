// Playing a move on the single position and taking it back, every field kept exact.
#pragma once

#include "board/types.h"

// Plays move for side at ply: reads ply_state[ply], writes ply_state[ply + 1]
// and the saved keys of ply. The move must be pseudo-legal; legality is the caller's.
void DoMove(int ply, Move move, Side side);
// Reverses the DoMove made at ply with the same move and side.
void UndoMove(int ply, Move move, Side side);
// Plays a game move and makes the result the new root: ply_state[0] and the
// repetition lists follow. The caller flips the side and advances the move number.
void PlayGameMove(Move move, Side side);
