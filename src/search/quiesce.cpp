/*
 * Plays out captures and promotions until none worth trying is left, with the static value as a
 * floor that the side to move may settle for. Moves are generated, thinned out and sorted by
 * expected gain, then tried by recursion with the window negated and swapped. All plies share the
 * worker's arrays: a child's list begins where this one's kept moves end, and sort_scratch is done
 * with before the recursion overwrites it.
 */
#include "search/quiesce.h"

#include "board/exchange.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "search/search_state.h"
#include "search/select.h"

int QSearch(Worker& w, int alpha, int beta, Side side, int ply) {
  if (ply >= MAXPLY - 1) return beta;
  Position& pos = w.pos;
  Count(w.counters.nodes_quiescence);
  w.nodes_until_check--;
  if (ply > w.selective_depth) w.selective_depth = ply;
  Move* const start = w.move_list_start[ply];
  w.move_list_start[ply + 1] = start;
  const int alpha_in = alpha;

  int value = EvaluatePosition(pos, w.eval, ply, side, alpha, beta);
  if (value > alpha) {
    if (value >= beta) return beta;
    alpha = value;
    LineRecord& line = w.principal_line[ply];
    line.line_end = static_cast<uint8_t>(ply - 1);
    line.line_source = 0;
    line.line_depth = static_cast<uint8_t>(w.current_iteration);
  }

  Move* const end = GenCaptures(pos, ply, side, start);
  const int material = side ? pos.material_evaluation : -pos.material_evaluation;
  // With alpha 1500 and material 400 delta is 600, so a move whose captured and promoted values
  // add up to less than 600 is skipped.
  const int delta = alpha - material - 500;

  // Filter in generation order, compacting the kept moves to the front.
  int kept = 0;
  for (Move* m = start; m < end; m++) {
    const Move move = *m;
    const int captured = PieceValue(Captured(move));
    const int promoted = PieceValue(Promote(move));
    const int mover = PieceValue(Piece(move));
    if (captured + promoted < delta) continue;
    // The king can be taken, so the move before was illegal; the caller gets its own alpha back
    // and gains nothing from that move.
    if (Captured(move) == KING) return beta;
    int key;
    if (mover < captured || (mover == captured && delta <= 0)) {
      key = captured;
    } else {
      key = ExchangeScore(pos, From(move), To(move), side);
      if (key < 0) continue;
    }
    start[kept] = move;
    w.sort_scratch[kept] = key;
    kept++;
  }
  w.move_list_start[ply + 1] = start + kept;
  if (kept > 1) SortByKey(start, w.sort_scratch, kept);

  for (int i = 0; i < kept; i++) {
    const Move move = start[i];
    w.ply_move[ply] = move;
    DoMove(pos, ply, move, side);
    value = -QSearch(w, -beta, -alpha, !side, ply + 1);
    UndoMove(pos, ply, move, side);
    if (value > alpha) {
      if (value >= beta) return beta;
      alpha = value;
    }
  }
  if (alpha == alpha_in) return alpha;
  BackUpLine(w, ply);
  return alpha;
}
