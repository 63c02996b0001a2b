// The game's repetition lists: keys of the positions since the last irreversible
// move, one list per side to move. The search writes past the fill pointer.
#pragma once

#include "board/types.h"

// 50 game positions per side, plus one slot per two search plies, plus slack.
constexpr int REPETITION_LIST_SIZE = 84 + 16;

extern uint64_t repetition_keys[2][REPETITION_LIST_SIZE];  // [side to move][entry]
extern int repetition_fill[2];                             // entries in use per list

inline void ClearRepetitionLists() {
  repetition_fill[0] = 0;
  repetition_fill[1] = 0;
}

// Appends a game position to the list of the side to move in it. A game played on
// past the fifty-move limit would overrun the list; the oldest entry then makes
// room, which cannot matter since positions that old are beyond any repetition test.
void AppendRepetition(Side side, uint64_t key);
