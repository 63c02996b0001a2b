// The network's accumulators along a search path: one per ply. A move made at a
// ply only notes what it changed; the accumulator of a ply is brought up to date
// from the nearest one below it when a position at that ply is evaluated, so
// that the nodes a search leaves without a static value cost nothing.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/types.h"
#include "eval/network.h"

namespace nnue {

class AccumulatorStack {
 public:
  // A new root at ply root_ply, its accumulator made from scratch with net.
  void Reset(const Network& net, const BoardStateRecord& root, int root_ply);
  // Side made move at ply: the position at ply + 1. ep_target is the en-passant
  // square of the position at ply (0 when none).
  void MoveMade(int ply, Move move, Side side, int ep_target) {
    Change& c = changes_[ply + 1];
    c.move = move;
    c.side = static_cast<int8_t>(side);
    c.en_passant = Piece(move) == PAWN && Captured(move) == PAWN && To(move) == ep_target;
    ready_[ply + 1] = false;
  }
  // A null move at ply: the position at ply + 1 has the same men.
  void NullMade(int ply) {
    changes_[ply + 1].move = 0;
    ready_[ply + 1] = false;
  }
  // The network's value of the position at ply for side to move, in 1/1000 pawn.
  int Evaluate(int ply, Side side);
  // The accumulator of ply, brought up to date (for the tests).
  const Accumulator& At(int ply);

 private:
  struct Change {
    Move move;  // 0: a null move
    int8_t side;
    bool en_passant;
  };
  void Apply(const Change& change, const Accumulator& from, Accumulator* to) const;

  const Network* net_ = nullptr;
  int root_ply_ = 1;
  Accumulator accumulators_[PLY_ARRAY_SIZE];
  Change changes_[PLY_ARRAY_SIZE] = {};
  bool ready_[PLY_ARRAY_SIZE] = {};
};

}  // namespace nnue
