#include "eval/network_eval.h"

#include "board/bitscan.h"
#include "eval/endgame_scale.h"
#include "eval/evaluate.h"
#include "eval/search_services.h"

namespace {

// Piece units of both sides together below which the endgame scaling is looked at.
constexpr int kThinPieces = 24;

}  // namespace

int NetworkEvaluation(const Position& pos, EvalState& es, nnue::AccumulatorStack& stack, int ply, Side side) {
  int drawn = 0;
  if (pos.white_pieces <= 4 && pos.black_pieces <= 4) {
    drawn = DrawnMaterialTest(pos);
    if (drawn > 0) return side == root_side ? DrawValue() : -DrawValue();
    // Two knights cannot mate a bare king, but against pawns they often can:
    // the pawn's moves take the stalemate away.
    if ((drawn == -1 && CountSquares(pos.w_knight) == 2 && pos.b_pawn) ||
        (drawn == -2 && CountSquares(pos.b_knight) == 2 && pos.w_pawn))
      drawn = 0;
  }
  es.nodes_evals++;
  int value = stack.Evaluate(ply, side);
  // -1: White cannot win; -2: Black cannot win.
  int for_white = side == WHITE ? value : -value;
  if (pos.white_pieces + pos.black_pieces <= kThinPieces) {
    for_white = for_white * EndgameScale(pos, for_white > 0 ? WHITE : BLACK) / kScaleFull;
    value = side == WHITE ? for_white : -for_white;
  }
  if ((drawn == -1 && for_white > 0) || (drawn == -2 && for_white < 0)) {
    const int draw = root_side == WHITE ? DrawValue() : -DrawValue();
    return side == WHITE ? draw : -draw;
  }
  return value;
}
