// Steps every interior node of either search style shares.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/random.h"
#include "search/input_check.h"
#include "search/limits.h"
#include "search/search_state.h"

// Every check_interval nodes: handles waiting input and asks the clock. True
// when the search must be abandoned.
inline bool InteriorCheckStops(int ply) {
  if (--nodes_until_check > 0) return false;
  nodes_until_check = check_interval;
  PollSearchInput(ply);
  time_stop += TimeUp(TIME_CHECK_INTERIOR) + NodeLimitReached();
  if (!time_stop) return false;
  search_aborted = 1;
  return true;
}

// Passes the move at ply: the next ply's state is this one's with the fifty-move
// count advanced and no en-passant square. Returns the key to restore afterwards.
// The side to move needs no key: the table is split by side to move.
inline uint64_t MakeNullMove(int ply) {
  const uint64_t saved_key = BoardState.hash_key;
  ply_state[ply + 1] = ply_state[ply];
  ply_state[ply + 1].fifty_count++;
  if (ply_state[ply + 1].ep_target_square) {
    BoardState.hash_key ^= enpassant_keys[ply_state[ply + 1].ep_target_square];
    ply_state[ply + 1].ep_target_square = 0;
  }
  return saved_key;
}
inline void UnmakeNullMove(uint64_t saved_key) { BoardState.hash_key = saved_key; }
