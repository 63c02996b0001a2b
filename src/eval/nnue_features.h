// The network's inputs: one feature per man, (own or opposing, kind, square),
// seen from each side's point of view, the board turned for Black.
#pragma once

#include "board/types.h"

namespace nnue {

// Kinds of men in the network's order: pawn, knight, bishop, rook, queen, king.
constexpr int kKinds = 6;
constexpr int kInputs = 2 * kKinds * 64;

// The kind of a piece type code (PAWN .. QUEEN), -1 for none.
constexpr int kKindOfType[8] = {-1, 0, 1, 5, -1, 2, 3, 4};
// The piece type code of each kind.
constexpr int kTypeOfKind[kKinds] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};

// Kind of the man of a signed piece code (White positive); -1 for an empty square.
constexpr int KindOf(int code) { return kKindOfType[code < 0 ? -code : code]; }

// The feature of the man code (nonzero) on square, from perspective's view.
constexpr int FeatureIndex(Side perspective, int code, int square) {
  const bool own = (code > 0) == (perspective == WHITE);
  const int seen = perspective == WHITE ? square : square ^ 56;
  return ((own ? 0 : kKinds) + KindOf(code)) * 64 + seen;
}

}  // namespace nnue
