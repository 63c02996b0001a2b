// Repetition lists of a position: keys of the positions since the last
// irreversible move, one list per side to move.
#pragma once

#include "board/position.h"

inline void ClearRepetitionLists(Position& pos) {
  pos.repetition_fill[0] = 0;
  pos.repetition_fill[1] = 0;
}

// Appends a game position to the list of the side to move in it. A game played on
// past the fifty-move limit would overrun the list; the oldest entry then makes
// room, which cannot matter since positions that old are beyond any repetition test.
void AppendRepetition(Position& pos, Side side, uint64_t key);
