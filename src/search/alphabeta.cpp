/*
 * Searches a node by recursing into its children with negated, swapped windows. A node first tries
 * to finish through the draw rules, the transposition table or a null move, and then plays its
 * moves in the order the selectors hand them out. Global arrays indexed by ply link parent and
 * child: the parent sets the check and extension entries of ply + 1 before descending, and a node
 * leaves its line in principal_line[ply - 1]. Once search_aborted is set, returned values mean
 * nothing.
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
#include "search/limits.h"
#include "search/node_checks.h"
#include "search/quiesce.h"
#include "search/search_state.h"
#include "search/select.h"
#include "search/statistics.h"
#include "search/transposition.h"

int SideDrawValue(Side side) { return side == root_side ? DrawValue() : -DrawValue(); }

namespace {

// A child below one ply of depth is resolved by the capture search.
inline int SearchChild(int alpha, int beta, Side side, int depth, int ply) {
  return depth >= PLY ? AlphaBeta(alpha, beta, side, depth, ply, 1) : QSearch(alpha, beta, side, ply);
}

inline int NonPawnMaterial(Side side) { return side ? BoardState.white_pieces : BoardState.black_pieces; }

inline int MoverMaterial(Side side) {
  return side ? BoardState.material_evaluation : -BoardState.material_evaluation;
}

int DrawHere(Side side, int beta, int ply) {
  const int v = SideDrawValue(side);
  if (v < beta) EndLineHere(ply);
  return v;
}

}  // namespace

int AlphaBeta(int alpha, int beta, Side side, int depth, int ply, int do_null) {
  // The node writes entries at ply + 1, so this keeps that index below MAXPLY.
  if (ply >= MAXPLY - 1) return beta;
  nodes_full++;
  if (ply > selective_depth) selective_depth = ply;
  if (InteriorCheckStops(ply)) return 0;
  if (BareMinors()) return DrawHere(side, beta, ply);
  // This also stores the node's key for deeper repetition tests, so it must run before the table
  // probe can return.
  if (IsRepetition(side, ply)) return DrawHere(side, beta, ply);

  int probed = alpha;
  switch (TransProbe(ply, depth, side, &probed, beta)) {
    case PROBE_EXACT: {
      if (probed >= beta) return beta;
      LineRecord& line = principal_line[ply - 1];
      line.path[ply - 1] = ply_move[ply - 1];
      line.line_end = static_cast<uint8_t>(ply - 1);
      line.line_source = 1;
      line.line_depth = static_cast<uint8_t>(current_iteration);
      return probed;
    }
    case PROBE_FAIL_LOW: return alpha;
    case PROBE_FAIL_HIGH: return beta;
    case PROBE_NULL_FUTILE: do_null = 0; break;
    default: break;
  }

  const int alpha0 = alpha;
  ply_in_check[ply + 1] = 0;
  extension_flags[ply + 1] = 0;
  move_list_start[ply + 1] = move_list_start[ply];
  killer_first_count[ply + 1] = 0;
  killer_second_count[ply + 1] = 0;

  // Null move: let the opponent move twice; if that still fails high, so will we.
  if (do_null && !ply_in_check[ply] && NonPawnMaterial(side) > 2) {
    // The reply reads this slot as its previous move; zero keeps an older capture from looking
    // like one to retake.
    ply_move[ply] = 0;
    ply_phase[ply] = 0;
    const uint64_t saved_key = MakeNullMove(ply);
    TransPrefetch(!side, BoardState.hash_key);
    // Three plies of 60 less: depth 300 leaves 120 for AlphaBeta, depth 200 leaves 20 and goes to
    // QSearch. The final 0 forbids a second null move in reply.
    const int null_depth = depth - 180;
    const int v = null_depth >= PLY ? -AlphaBeta(-beta, -alpha, !side, null_depth, ply + 1, 0)
                                    : -QSearch(-beta, -alpha, !side, ply + 1);
    UnmakeNullMove(saved_key);
    if (search_aborted) return 0;
    if (v >= beta) {
      TransStoreLower(ply, depth, side, beta);
      return beta;
    }
  }

  next_status[ply].phase = 1;

  // Internal iterative deepening on the principal variation, for a move to try first.
  if (table_move[ply] == 0 && depth > 2 * PLY &&
      ((ply & 1) ? (alpha == root_window_low && beta == root_window_high)
                 : (alpha == -root_window_high && beta == -root_window_low))) {
    // The root is ply 1, so odd plies must have the root window itself and even plies its mirror:
    // 100 to 700 becomes -700 to -100. Clearing the move lets a fail high without a move leave
    // none behind.
    ply_move[ply] = 0;
    const int v = AlphaBeta(alpha, beta, side, depth - 2 * PLY, ply, 1);
    if (search_aborted) return 0;
    if (v > alpha && v < beta) {
      if (principal_line[ply - 1].line_end >= ply) table_move[ply] = principal_line[ply - 1].path[ply];
    }
    if (v >= beta) table_move[ply] = ply_move[ply];
    if (v <= alpha) {
      AlphaBeta(-MATE, beta, side, depth - 2 * PLY, ply, 1);
      if (search_aborted) return 0;
    }
    // The inner search ran at this same ply and used up its move list and selection phase, so both
    // start afresh.
    move_list_start[ply + 1] = move_list_start[ply];
    next_status[ply].phase = 1;
  }

  // Out of check, only king moves, en-passant captures and pinned men need the
  // full test of the king after the move (evasions are legal as generated).
  const Bitboard pinned = ply_in_check[ply] ? 0 : PinnedMen(side);
  const int ep_target = ply_state[ply].ep_target_square;
  // Whether a move checks comes from the check squares, found once the node
  // tries a second move (most cut-offs come on the first), when the enemy king
  // is not attacked before the move and the move is not special.
  CheckSquares checks;
  int checks_state = 0;  // 0 not looked at, 1 usable, 2 the full test throughout
  bool first = true;
  for (;;) {
    const int phase = ply_in_check[ply] ? SelectEvasion(ply, side) : SelectMove(depth, ply, side);
    ply_phase[ply] = static_cast<uint8_t>(phase);
    if (phase == 0) break;
    const Move move = ply_move[ply];
    // Bit 1, set by the parent for a node in check, stays; the bits of the last move tried are
    // cleared.
    extension_flags[ply] &= 1;
    // The move's own cost of one ply; extensions are added against it.
    int ext = -PLY;
    const Move previous = ply_move[ply - 1];
    if (Captured(move) && Captured(previous) && To(move) == To(previous) &&
        (PieceValue(Captured(move)) == PieceValue(Captured(previous)) || Promote(previous)) &&
        !(extension_flags[ply - 1] & 2)) {
      // Marks the recapture so that the next ply does not extend another one.
      extension_flags[ply] |= 2;
      ext_recaps++;
      ext = 0;
    }
    if (PawnPushExtends(move, side)) {
      extension_flags[ply] |= 4;
      ext_pawns++;
      ext += 45;
    }
    const bool test = !ply_in_check[ply] && MayExposeKing(move, pinned, ep_target);
    if (!first && checks_state == 0) {
      checks_state = IsSquareAttacked(KingSquare(!side), side) ? 2 : 1;
      if (checks_state == 1) FindCheckSquares(side, checks);
    }
    const bool by_squares = checks_state == 1 && !IsSpecialMove(move, ep_target);
    const bool checking = by_squares && GivesCheck(move, checks);
    DoMove(ply, move, side);
    TransPrefetch(!side, BoardState.hash_key);
    // An illegal move is taken back before first is cleared, so it does not count as a legal
    // reply.
    if (test && IsSquareAttacked(KingSquare(side), !side)) {
      UndoMove(ply, move, side);
      continue;
    }
    if (by_squares ? checking : IsSquareAttacked(KingSquare(!side), side) != 0) {
      ply_in_check[ply + 1] = 1;
      extension_flags[ply + 1] = 1;
      ext_checks++;
      ext += PLY;
    } else {
      ply_in_check[ply + 1] = 0;
      extension_flags[ply + 1] = 0;
    }
    // Near the leaves, a quiet move that leaves its side over 1.5 pawns short of alpha loses an
    // extra ply: material -1400 with alpha 200 gives 100 < 200.
    if (depth < 3 * PLY && !ply_in_check[ply] && ext == -PLY && MoverMaterial(side) + 1500 < alpha)
      ext = -2 * PLY;
    if (first && move_list_start[ply + 1] - move_list_start[ply] == 1) {
      extension_flags[ply] |= 8;
      ext_1rep++;
      ext += 45;
    }
    // The cap keeps a child from exceeding its parent's depth: a pawn push costs 15, and a push
    // with check, +45, is cut to 0.
    const int d = depth + std::min(ext, 0);
    int v;
    if (first) {
      v = -SearchChild(-beta, -alpha, !side, d, ply + 1);
      first = false;
    } else {
      // A one-point window cheaply asks whether the move beats alpha; a value strictly inside the
      // full window needs the second search for its true score.
      v = -SearchChild(-alpha - 1, -alpha, !side, d, ply + 1);
      if (!search_aborted && v > alpha && v < beta) v = -SearchChild(-beta, -alpha, !side, d, ply + 1);
    }
    if (search_aborted) {
      // Each level takes its move back, so an abandoned search still restores the board.
      UndoMove(ply, move, side);
      return 0;
    }
    if (v > alpha) {
      if (v >= beta) {
        RecordGoodMove(ply, depth, side);
        UndoMove(ply, move, side);
        TransStoreLower(ply, depth, side, beta);
        return beta;
      }
      alpha = v;
    }
    UndoMove(ply, move, side);
  }

  if (first) {
    // Adding ply makes a nearer mate worse for the mated side: -MATE + 3 is below -MATE + 5.
    int v = IsSquareAttacked(KingSquare(side), !side) ? ply - MATE : SideDrawValue(side);
    v = std::clamp(v, alpha, beta);
    if (alpha <= v && v < beta) EndLineHere(ply);
    return v;
  }
  if (alpha > alpha0) {
    BackUpLine(ply);
    RecordGoodMoveFromLine(ply, depth, side);
  }
  // Passing alpha0 as well shows whether any move raised alpha.
  TransStore(ply, depth, side, alpha, alpha0);
  // Tested after the moves, so a side already mated at the hundredth half-move scores as mated,
  // not drawn.
  if (ply_state[ply].fifty_count >= 100) return DrawHere(side, beta, ply);
  return alpha;
}
