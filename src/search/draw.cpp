#include "search/draw.h"

#include "board/position.h"
#include "board/repetition.h"
#include "eval/phase.h"
#include "eval/search_services.h"
#include "search/limits.h"

int fixed_draw_score = 0;
int draw_score = 0;

int DrawValue() {
  if (fixed_draw_score) return draw_score;
  int value = draw_score;
  if (phase_opening) value = draw_score - 666;
  else if (phase_middle) value = draw_score - 333;
  if (clock_increment > 200 || tournament_mode) return value;
  if (opponent_clock < 3000) value = draw_score - 1000;
  else if (opponent_clock < 6000) value = draw_score - 500;
  return value;
}

int IsRepetition(Side side, int ply) {
  const uint64_t key = BoardState.hash_key;
  const int slot = repetition_fill[side] + (ply - 1) / 2;
  if (slot < 0 || slot >= REPETITION_LIST_SIZE) return 0;
  repetition_keys[side][slot] = key;
  // The list may hold fewer positions than the fifty-move count covers (a set-up
  // position, or the oldest entries dropped); never look before its start.
  int count = ply_state[ply].fifty_count / 2;
  if (count > slot) count = slot;
  for (int i = slot - 1; i >= slot - count; i--)
    if (repetition_keys[side][i] == key) return 1;
  return 0;
}

int IsGameRepetition() {
  if (ply_state[0].fifty_count > 99) return 2;
  const uint64_t key = BoardState.hash_key;
  const int side = side_to_move;
  int count = 0;
  for (int i = 0; i < repetition_fill[side]; i++)
    if (repetition_keys[side][i] == key) count++;
  // A game carried on past its third occurrence (force mode) stays drawn.
  return count >= 3 ? 1 : 0;
}

int BareMinors() {
  const BoardStateRecord& b = BoardState;
  return b.white_pawns + b.black_pawns == 0 && b.white_pieces < 5 && b.black_pieces < 5;
}
