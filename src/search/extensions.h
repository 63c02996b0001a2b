// Extension tests shared by the root and the interior search.
#pragma once

#include "board/exchange.h"
#include "board/position.h"
#include "board/types.h"
#include "eval/masks.h"

// A pawn push worth extending: the mover is not already five pawns ahead, the pawn
// reaches its seventh rank, or its sixth rank or beyond as a passed pawn while the
// opponent is down to few pieces, and it does not lose the pawn by exchange.
inline bool PawnPushExtends(const BoardStateRecord& b, Move move, Side side) {
  if (Piece(move) != PAWN) return false;
  const int to = To(move);
  if (side) {
    if (b.material_evaluation >= 5000) return false;
    const bool seventh = to >= 48 && to <= 55;
    const bool passer = to >= 40 && b.black_pieces < 16 && !(passed_mask_w[to] & b.b_pawn);
    if (!seventh && !passer) return false;
  } else {
    if (b.material_evaluation <= -5000) return false;
    const bool seventh = to >= 8 && to <= 15;
    const bool passer = to <= 23 && b.white_pieces < 16 && !(passed_mask_b[to] & b.w_pawn);
    if (!seventh && !passer) return false;
  }
  return ExchangeScore(b, From(move), To(move), side) >= 0;
}
