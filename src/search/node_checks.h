// Steps every interior node of either search style shares.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/random.h"
#include "search/worker.h"

// The check of the first worker (input, clock, node limit) and of the others
// (the stop flag); true when the search must be abandoned.
bool MainWorkerCheckStops(Worker& w, int ply);
bool HelperCheckStops(Worker& w);

// Every check_interval nodes: handles waiting input and asks the clock, or, in a
// helper, looks at the stop flag. True when the search must be abandoned.
inline bool InteriorCheckStops(Worker& w, int ply) {
  if (--w.nodes_until_check > 0) return false;
  w.check_overrun = -w.nodes_until_check;  // capture-search nodes past the count
  w.nodes_until_check = w.check_interval;
  return w.id == 0 ? MainWorkerCheckStops(w, ply) : HelperCheckStops(w);
}

// Passes the move at ply: the next ply's state is this one's with the fifty-move
// count advanced and no en-passant square. Returns the key to restore afterwards.
// The side to move needs no key: the table is split by side to move.
inline uint64_t MakeNullMove(Position& pos, int ply) {
  const uint64_t saved_key = pos.hash_key;
  PlyState& next = pos.ply_state[ply + 1];
  next = pos.ply_state[ply];
  next.fifty_count++;
  if (next.ep_target_square) {
    pos.hash_key ^= enpassant_keys[next.ep_target_square];
    next.ep_target_square = 0;
  }
  return saved_key;
}
inline void UnmakeNullMove(Position& pos, uint64_t saved_key) { pos.hash_key = saved_key; }
