#include "eval/network_stack.h"

#include <cstring>

namespace nnue {

namespace {

// The signed code of side's man of type.
constexpr int CodeOf(int type, Side side) { return side == WHITE ? type : -type; }

}  // namespace

void AccumulatorStack::Reset(const Network& net, const BoardStateRecord& root, int root_ply) {
  net_ = &net;
  root_ply_ = root_ply;
  RefreshAccumulator(net, root, &accumulators_[root_ply]);
  ready_[root_ply] = true;
}

void AccumulatorStack::Apply(const Change& c, const Accumulator& from, Accumulator* to) const {
  std::memcpy(to, &from, sizeof(Accumulator));
  const Move move = c.move;
  if (!move) return;
  const Side side = c.side;
  const int from_square = From(move);
  const int to_square = To(move);
  const int type = Piece(move);
  const int code = CodeOf(type, side);
  const int captured = Captured(move);
  const int promote = Promote(move);
  if (type == KING && (to_square - from_square == 2 || from_square - to_square == 2)) {
    // Castling: the rook goes from its corner to the square the king crossed.
    const int rank = from_square & 56;
    const bool king_side = to_square > from_square;
    MoveMan(*net_, to, code, from_square, to_square);
    MoveMan(*net_, to, CodeOf(ROOK, side), rank + (king_side ? 7 : 0), rank + (king_side ? 5 : 3));
    return;
  }
  if (promote) {
    RemoveMan(*net_, to, code, from_square);
    if (captured) RemoveMan(*net_, to, CodeOf(captured, !side), to_square);
    AddMan(*net_, to, CodeOf(promote, side), to_square);
    return;
  }
  if (captured) {
    const int victim_square = c.en_passant ? (side == WHITE ? to_square - 8 : to_square + 8) : to_square;
    MoveCapturing(*net_, to, code, from_square, to_square, CodeOf(captured, !side), victim_square);
    return;
  }
  MoveMan(*net_, to, code, from_square, to_square);
}

const Accumulator& AccumulatorStack::At(int ply) {
  int ready = ply;
  while (ready > root_ply_ && !ready_[ready]) ready--;
  for (int p = ready + 1; p <= ply; p++) {
    Apply(changes_[p], accumulators_[p - 1], &accumulators_[p]);
    ready_[p] = true;
  }
  return accumulators_[ply];
}

int AccumulatorStack::Evaluate(int ply, Side side) { return nnue::Evaluate(*net_, At(ply), side); }

}  // namespace nnue
