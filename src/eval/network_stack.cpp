/*
 * Keeps one accumulator per ply of the search path and computes each only when a value is asked
 * for. Reset must come first: it sets the network and fills the root's accumulator, where the
 * backward walk in At ends. Apply then makes each child from its parent and the recorded change.
 */
#include "eval/network_stack.h"

#include <cstring>

#include "eval/network_kernels.h"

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
  using kernels::Active;
  using kernels::ManChange;
  const Move move = c.move;
  // No man moves, so both views stay the same; whose turn it is enters only in Evaluate.
  if (!move) {
    std::memcpy(to, &from, sizeof(Accumulator));
    return;
  }
  const Side side = c.side;
  const int from_square = From(move);
  const int to_square = To(move);
  const int type = Piece(move);
  const int code = CodeOf(type, side);
  const int captured = Captured(move);
  const int promote = Promote(move);
  const ManChange none{0, 0};
  // Only castling takes a king two files: from 4 to 6 the rook goes from 7 to 5, from 60 to 58 it
  // goes from 56 to 59.
  if (type == KING && (to_square - from_square == 2 || from_square - to_square == 2)) {
    // Castling: the rook goes from its corner to the square the king crossed.
    const int rank = from_square & 56;
    const bool king_side = to_square > from_square;
    const int rook = CodeOf(ROOK, side);
    kernels::CastlingChildOf<Active>(*net_, from, to, {code, to_square}, {rook, rank + (king_side ? 5 : 3)},
                                     {code, from_square}, {rook, rank + (king_side ? 7 : 0)});
    return;
  }
  // En passant takes the pawn behind the target square: White arriving on 43 removes the man on
  // 35.
  const ManChange victim =
      !captured ? none
                : ManChange{CodeOf(captured, !side),
                            c.en_passant ? (side == WHITE ? to_square - 8 : to_square + 8) : to_square};
  const ManChange arrives{promote ? CodeOf(promote, side) : code, to_square};
  kernels::ChildOf<Active>(*net_, from, to, arrives, {code, from_square}, victim);
}

const Accumulator& AccumulatorStack::At(int ply) {
  // Finds the nearest ready ancestor, then fills forward: if ply 1 is ready and 3 is wanted, 2 and
  // 3 are computed in that order.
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
