// The game position held aside while learning replays lines or sets up learned
// positions on the one board, and put back afterwards exactly as it was.
#pragma once

#include <cstring>

#include "board/position.h"
#include "board/repetition.h"

struct GameSnapshot {
  BoardStateRecord board;
  PlyState root;
  uint64_t repetitions[2][REPETITION_LIST_SIZE];
  int fill[2];
  Side side;
  int move_number;
};

inline void TakeSnapshot(GameSnapshot* s) {
  s->board = BoardState;
  s->root = ply_state[0];
  std::memcpy(s->repetitions, repetition_keys, sizeof s->repetitions);
  std::memcpy(s->fill, repetition_fill, sizeof s->fill);
  s->side = side_to_move;
  s->move_number = full_move_number;
}

inline void RestoreSnapshot(const GameSnapshot& s) {
  BoardState = s.board;
  ply_state[0] = s.root;
  std::memcpy(repetition_keys, s.repetitions, sizeof s.repetitions);
  std::memcpy(repetition_fill, s.fill, sizeof s.fill);
  side_to_move = s.side;
  full_move_number = s.move_number;
}
