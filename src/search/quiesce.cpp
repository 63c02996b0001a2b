/*
 * Settles captures and promotions at the leaves, so that a position is not scored in the middle of
 * an exchange. QSearch takes the static value as a floor, filters the generated moves by possible
 * gain and by exchange result, and recurses on the rest. Legality is not tested after a move: a
 * king left hanging shows up one ply deeper as a capture.
 */
#include "search/quiesce.h"

#include "board/exchange.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "search/search_state.h"
#include "search/select.h"
#include "search/statistics.h"

int QSearch(int alpha, int beta, Side side, int ply) {
  if (ply >= MAXPLY - 1) return beta;
  nodes_quiescence++;
  nodes_until_check--;
  if (ply > selective_depth) selective_depth = ply;
  Move* const start = move_list_start[ply];
  move_list_start[ply + 1] = start;
  const int alpha_in = alpha;

  int value = EvaluatePosition(ply, side, alpha, beta);
  if (value > alpha) {
    if (value >= beta) return beta;
    alpha = value;
    LineRecord& line = principal_line[ply];
    line.line_end = static_cast<uint8_t>(ply - 1);
    line.line_source = 0;
    line.line_depth = static_cast<uint8_t>(current_iteration);
  }

  Move* const end = GenCaptures(ply, side, start);
  const int material = side ? BoardState.material_evaluation : -BoardState.material_evaluation;
  // The gain a move must promise, with 500 to spare: alpha 1000 and material -3000 give 3500, and
  // a smaller gain is skipped.
  const int delta = alpha - material - 500;

  // Filter in generation order, compacting the kept moves to the front.
  int kept = 0;
  for (Move* m = start; m < end; m++) {
    const Move move = *m;
    const int captured = PieceValue(Captured(move));
    const int promoted = PieceValue(Promote(move));
    const int mover = PieceValue(Piece(move));
    if (captured + promoted < delta) continue;
    // The move before this one left the king en prise; beta is the caller's alpha negated, so that
    // move raises nothing there.
    if (Captured(move) == KING) return beta;
    int key;
    if (mover < captured || (mover == captured && delta <= 0)) {
      key = captured;
    } else {
      key = ExchangeScore(From(move), To(move), side);
      if (key < 0) continue;
    }
    start[kept] = move;
    sort_scratch[kept] = key;
    kept++;
  }
  move_list_start[ply + 1] = start + kept;
  // The keys are used up here, before the recursion lets deeper plies overwrite sort_scratch.
  if (kept > 1) SortByKey(start, sort_scratch, kept);

  for (int i = 0; i < kept; i++) {
    const Move move = start[i];
    ply_move[ply] = move;
    DoMove(ply, move, side);
    value = -QSearch(-beta, -alpha, !side, ply + 1);
    UndoMove(ply, move, side);
    if (value > alpha) {
      if (value >= beta) return beta;
      alpha = value;
    }
  }
  if (alpha == alpha_in) return alpha;
  BackUpLine(ply);
  return alpha;
}
