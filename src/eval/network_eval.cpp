/*
 * Tests thin material for a draw before asking the network, and holds the network's value to the
 * draw value when it favours a side that cannot win.
 */
#include "eval/network_eval.h"

#include "eval/evaluate.h"
#include "eval/search_services.h"

int NetworkEvaluation(const Position& pos, EvalState& es, nnue::AccumulatorStack& stack, int ply, Side side) {
  int drawn = 0;
  if (pos.white_pieces <= 4 && pos.black_pieces <= 4) {
    drawn = DrawnMaterialTest(pos);
    if (drawn > 0) return side == root_side ? DrawValue() : -DrawValue();
  }
  es.nodes_evals++;
  const int value = stack.Evaluate(ply, side);
  // -1: White cannot win; -2: Black cannot win.
  const int for_white = side == WHITE ? value : -value;
  if ((drawn == -1 && for_white > 0) || (drawn == -2 && for_white < 0)) {
    // DrawValue() counts for root_side, so it is turned to White's view and then to side's.
    const int draw = root_side == WHITE ? DrawValue() : -DrawValue();
    return side == WHITE ? draw : -draw;
  }
  return value;
}
