#include "search/draw.h"

#include <atomic>

#include "eval/phase.h"
#include "eval/search_services.h"
#include "search/clocks.h"

int fixed_draw_score = 0;
int draw_score = 0;

namespace {

// While a search runs its workers read the draw value held here: the settings it
// comes from are the commands', which the first worker's thread may change at
// any time. The first worker takes the value again after every look at its input.
std::atomic<bool> draw_value_held{false};
std::atomic<int> held_draw_value{0};

int LiveDrawValue() {
  if (fixed_draw_score) return draw_score;
  int value = draw_score;
  if (phase_opening) value = draw_score - 666;
  else if (phase_middle) value = draw_score - 333;
  if (clock_increment > 200 || tournament_mode) return value;
  if (opponent_clock < 3000) value = draw_score - 1000;
  else if (opponent_clock < 6000) value = draw_score - 500;
  return value;
}

}  // namespace

int DrawValue() {
  return draw_value_held.load(std::memory_order_relaxed) ? held_draw_value.load(std::memory_order_relaxed)
                                                         : LiveDrawValue();
}

void HoldDrawValue() {
  held_draw_value.store(LiveDrawValue(), std::memory_order_relaxed);
  draw_value_held.store(true, std::memory_order_relaxed);
}

void ReleaseDrawValue() { draw_value_held.store(false, std::memory_order_relaxed); }

int SideDrawValue(Side side) { return side == root_side ? DrawValue() : -DrawValue(); }

int IsRepetition(Position& pos, Side side, int ply) {
  const uint64_t key = pos.hash_key;
  const int slot = pos.repetition_fill[side] + (ply - 1) / 2;
  if (slot < 0 || slot >= REPETITION_LIST_SIZE) return 0;
  uint64_t* const keys = pos.repetition_keys[side];
  keys[slot] = key;
  // The list may hold fewer positions than the fifty-move count covers (a set-up
  // position, or the oldest entries dropped); never look before its start.
  int count = pos.ply_state[ply].fifty_count / 2;
  if (count > slot) count = slot;
  for (int i = slot - 1; i >= slot - count; i--)
    if (keys[i] == key) return 1;
  return 0;
}

int IsGameRepetition(const Position& pos, Side side) {
  if (pos.ply_state[0].fifty_count > 99) return 2;
  const uint64_t key = pos.hash_key;
  int count = 0;
  for (int i = 0; i < pos.repetition_fill[side]; i++)
    if (pos.repetition_keys[side][i] == key) count++;
  // A game carried on past its third occurrence (force mode) stays drawn.
  return count >= 3 ? 1 : 0;
}

int BareMinors(const BoardStateRecord& b) {
  return b.white_pawns + b.black_pawns == 0 && b.white_pieces < 5 && b.black_pieces < 5;
}
