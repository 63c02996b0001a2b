/*
 * Searches a position by negamax: a node first tries to finish through the draw rules and the
 * transposition table, then by a null move, and only then tries its moves, the first with the full
 * window and later ones with a one-point window. Depth is spent in fractions of a ply, and a child
 * with less than a ply left goes to the capture search. Per-ply arrays in the worker carry moves,
 * check state, flags and lines between parent and child. Once search_aborted is set a returned
 * score means nothing, so callers test it first.
 */
#include "search/alphabeta.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "search/draw.h"
#include "search/extensions.h"
#include "search/killers.h"
#include "search/node_checks.h"
#include "search/quiesce.h"
#include "search/search_state.h"
#include "search/select.h"
#include "search/transposition.h"

namespace {

// A child below one ply of depth is resolved by the capture search.
inline int SearchChild(Worker& w, int alpha, int beta, Side side, int depth, int ply) {
  return depth >= PLY ? AlphaBeta(w, alpha, beta, side, depth, ply, 1) : QSearch(w, alpha, beta, side, ply);
}

inline int NonPawnMaterial(const Position& pos, Side side) {
  return side ? pos.white_pieces : pos.black_pieces;
}

inline int MoverMaterial(const Position& pos, Side side) {
  return side ? pos.material_evaluation : -pos.material_evaluation;
}

int DrawHere(Worker& w, Side side, int beta, int ply) {
  const int v = SideDrawValue(side);
  if (v < beta) EndLineHere(w, ply);
  return v;
}

// The move a finished node stores with an exact score: its line's move, if the line reaches it.
inline Move LineMove(const Worker& w, int ply) {
  const LineRecord& line = w.principal_line[ply];
  return line.line_end >= ply ? line.path[ply] : 0;
}

}  // namespace

int AlphaBeta(Worker& w, int alpha, int beta, Side side, int depth, int ply, int do_null) {
  if (ply >= MAXPLY - 1) return beta;
  Position& pos = w.pos;
  Count(w.counters.nodes_full);
  if (ply > w.selective_depth) w.selective_depth = ply;
  if (InteriorCheckStops(w, ply)) return 0;
  if (BareMinors(pos)) return DrawHere(w, side, beta, ply);
  // The test also files this position's key for deeper nodes to compare with, so it has to run
  // before a child is searched.
  if (IsRepetition(pos, side, ply)) return DrawHere(w, side, beta, ply);

  int probed = alpha;
  switch (TransProbe(pos.hash_key, ply, depth, side, &probed, beta, &w.table_move[ply])) {
    case PROBE_EXACT: {
      if (probed >= beta) return beta;
      LineRecord& line = w.principal_line[ply - 1];
      line.path[ply - 1] = w.ply_move[ply - 1];
      line.line_end = static_cast<uint8_t>(ply - 1);
      line.line_source = 1;
      line.line_depth = static_cast<uint8_t>(w.current_iteration);
      return probed;
    }
    case PROBE_FAIL_LOW: return alpha;
    case PROBE_FAIL_HIGH: return beta;
    case PROBE_NULL_FUTILE: do_null = 0; break;
    default: break;
  }

  const int alpha0 = alpha;
  w.ply_in_check[ply + 1] = 0;
  w.extension_flags[ply + 1] = 0;
  w.move_list_start[ply + 1] = w.move_list_start[ply];
  w.classic.killer_first_count[ply + 1] = 0;
  w.classic.killer_second_count[ply + 1] = 0;

  // Null move: let the opponent move twice; if that still fails high, so will we.
  if (do_null && !w.ply_in_check[ply] && NonPawnMaterial(pos, side) > 2) {
    w.ply_move[ply] = 0;
    w.ply_phase[ply] = 0;
    const uint64_t saved_key = MakeNullMove(pos, ply);
    TransPrefetch(!side, pos.hash_key);
    // The null move costs three plies: depth 240 leaves 60 and an interior search, depth 239
    // leaves 59 and the capture search. The child gets do_null 0 so that it does not hand the move
    // straight back.
    const int null_depth = depth - 180;
    const int v = null_depth >= PLY ? -AlphaBeta(w, -beta, -alpha, !side, null_depth, ply + 1, 0)
                                    : -QSearch(w, -beta, -alpha, !side, ply + 1);
    UnmakeNullMove(pos, saved_key);
    if (w.search_aborted) return 0;
    if (v >= beta) {
      TransStoreLower(pos.hash_key, depth, side, beta, w.ply_move[ply]);
      return beta;
    }
  }

  w.next_status[ply].phase = 1;

  // Internal iterative deepening on the principal variation, for a move to try first.
  if (w.table_move[ply] == 0 && depth > 2 * PLY &&
      ((ply & 1) ? (alpha == w.root_window_low && beta == w.root_window_high)
                 : (alpha == -w.root_window_high && beta == -w.root_window_low))) {
    // The window matched the root's, which is negated and swapped on even plies, where the other
    // side moves: 20 to 60 at the root is -60 to -20 at ply 2.
    w.ply_move[ply] = 0;
    const int v = AlphaBeta(w, alpha, beta, side, depth - 2 * PLY, ply, 1);
    if (w.search_aborted) return 0;
    if (v > alpha && v < beta) {
      if (w.principal_line[ply - 1].line_end >= ply) w.table_move[ply] = w.principal_line[ply - 1].path[ply];
    }
    if (v >= beta) w.table_move[ply] = w.ply_move[ply];
    if (v <= alpha) {
      AlphaBeta(w, -MATE, beta, side, depth - 2 * PLY, ply, 1);
      if (w.search_aborted) return 0;
    }
    // The shallower search ran at this same ply and used its move list and selection phase, so
    // both start afresh.
    w.move_list_start[ply + 1] = w.move_list_start[ply];
    w.next_status[ply].phase = 1;
  }

  // Out of check, only king moves, en-passant captures and pinned men need the
  // full test of the king after the move (evasions are legal as generated).
  const Bitboard pinned = w.ply_in_check[ply] ? 0 : PinnedMen(pos, side);
  const int ep_target = pos.ply_state[ply].ep_target_square;
  // Whether a move checks comes from the check squares, found once the node
  // tries a second move (most cut-offs come on the first), when the enemy king
  // is not attacked before the move and the move is not special.
  CheckSquares checks;
  int checks_state = 0;  // 0 not looked at, 1 usable, 2 the full test throughout
  bool first = true;
  for (;;) {
    const int phase = w.ply_in_check[ply] ? SelectEvasion(w, ply, side) : SelectMove(w, depth, ply, side);
    w.ply_phase[ply] = static_cast<uint8_t>(phase);
    if (phase == 0) break;
    const Move move = w.ply_move[ply];
    // Bit 1 was set by the parent's checking move and holds for the whole node; the other bits
    // belong to the move tried before.
    w.extension_flags[ply] &= 1;
    // ext starts as the ply a move costs, and extensions give parts of it back: a pawn push makes
    // -60 + 45 = -15, so depth 240 becomes 225. The min with 0 further down keeps depth from
    // growing.
    int ext = -PLY;
    const Move previous = w.ply_move[ply - 1];
    if (Captured(move) && Captured(previous) && To(move) == To(previous) &&
        (PieceValue(Captured(move)) == PieceValue(Captured(previous)) || Promote(previous)) &&
        !(w.extension_flags[ply - 1] & 2)) {
      // The test of the parent's bit 2 keeps two successive captures on one square from both being
      // extended as recaptures.
      w.extension_flags[ply] |= 2;
      w.counters.ext_recaps++;
      ext = 0;
    }
    if (PawnPushExtends(pos, move, side)) {
      w.extension_flags[ply] |= 4;
      w.counters.ext_pawns++;
      ext += 45;
    }
    const bool test = !w.ply_in_check[ply] && MayExposeKing(move, pinned, ep_target);
    if (!first && checks_state == 0) {
      checks_state = IsSquareAttacked(pos, KingSquare(pos, !side), side) ? 2 : 1;
      if (checks_state == 1) FindCheckSquares(pos, side, checks);
    }
    const bool by_squares = checks_state == 1 && !IsSpecialMove(move, ep_target);
    const bool checking = by_squares && GivesCheck(move, checks);
    DoMove(pos, ply, move, side);
    TransPrefetch(!side, pos.hash_key);
    if (test && IsSquareAttacked(pos, KingSquare(pos, side), !side)) {
      // first stays as it was, so a node whose moves all expose the king still ends in the mate or
      // stalemate branch.
      UndoMove(pos, ply, move, side);
      continue;
    }
    if (by_squares ? checking : IsSquareAttacked(pos, KingSquare(pos, !side), side) != 0) {
      w.ply_in_check[ply + 1] = 1;
      w.extension_flags[ply + 1] = 1;
      w.counters.ext_checks++;
      ext += PLY;
    } else {
      w.ply_in_check[ply + 1] = 0;
      w.extension_flags[ply + 1] = 0;
    }
    // Far behind with under three plies left, a plain move pays two plies: depth 150 leaves 30 and
    // goes to the capture search, where one ply would have left 90. Material is read after the
    // move, so a capture is credited.
    if (depth < 3 * PLY && !w.ply_in_check[ply] && ext == -PLY && MoverMaterial(pos, side) + 1500 < alpha)
      ext = -2 * PLY;
    if (first && w.move_list_start[ply + 1] - w.move_list_start[ply] == 1) {
      w.extension_flags[ply] |= 8;
      w.counters.ext_1rep++;
      ext += 45;
    }
    const int d = depth + std::min(ext, 0);
    int v;
    if (first) {
      v = -SearchChild(w, -beta, -alpha, !side, d, ply + 1);
      first = false;
    } else {
      v = -SearchChild(w, -alpha - 1, -alpha, !side, d, ply + 1);
      if (!w.search_aborted && v > alpha && v < beta) v = -SearchChild(w, -beta, -alpha, !side, d, ply + 1);
    }
    if (w.search_aborted) {
      UndoMove(pos, ply, move, side);
      return 0;
    }
    if (v > alpha) {
      if (v >= beta) {
        RecordGoodMove(w, ply, depth, side);
        UndoMove(pos, ply, move, side);
        TransStoreLower(pos.hash_key, depth, side, beta, w.ply_move[ply]);
        return beta;
      }
      alpha = v;
    }
    UndoMove(pos, ply, move, side);
  }

  if (first) {
    // ply - MATE makes a later mate less bad for the side mated, so the longer defence is
    // preferred: 7 - MATE beats 5 - MATE.
    int v = IsSquareAttacked(pos, KingSquare(pos, side), !side) ? ply - MATE : SideDrawValue(side);
    v = std::clamp(v, alpha, beta);
    if (alpha <= v && v < beta) EndLineHere(w, ply);
    return v;
  }
  if (alpha > alpha0) {
    BackUpLine(w, ply);
    RecordGoodMoveFromLine(w, ply, depth, side);
  }
  TransStore(pos.hash_key, ply, depth, side, alpha, alpha0, LineMove(w, ply));
  // The fifty-move draw is applied after the moves, so that a mate given on the hundredth
  // half-move counts first.
  if (pos.ply_state[ply].fifty_count >= 100) return DrawHere(w, side, beta, ply);
  return alpha;
}
