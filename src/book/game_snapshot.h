// The game position held aside while learning replays lines or sets up learned
// positions on the game's board, and put back afterwards exactly as it was.
#pragma once

#include "board/game.h"
#include "board/position.h"

struct GameSnapshot {
  Position position;
  Side side;
  int move_number;
};

inline void TakeSnapshot(GameSnapshot* s) {
  s->position = BoardState;
  s->side = side_to_move;
  s->move_number = full_move_number;
}

inline void RestoreSnapshot(const GameSnapshot& s) {
  BoardState = s.position;
  side_to_move = s.side;
  full_move_number = s.move_number;
}
