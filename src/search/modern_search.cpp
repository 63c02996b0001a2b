#include "search/modern_search.h"

#include <algorithm>
#include <cmath>

#include "board/attacks.h"
#include "board/exchange.h"
#include "board/make_move.h"
#include "board/position.h"
#include "board/tables.h"
#include "eval/evaluate.h"
#include "eval/network_eval.h"
#include "search/draw.h"
#include "search/extensions.h"
#include "search/modern_correction.h"
#include "search/modern_order.h"
#include "search/modern_tunables.h"
#include "search/node_checks.h"
#include "search/search_state.h"
#include "search/select.h"
#include "search/transposition.h"

namespace modern {

namespace {

constexpr int kNoEval = -MATE - 1;
constexpr int kMaxTried = 64;

// Late-move reductions in plies, by depth and move number.
struct LmrTable {
  int plies[64][64];
  LmrTable() {
    for (int d = 0; d < 64; d++)
      for (int m = 0; m < 64; m++)
        plies[d][m] = d && m ? static_cast<int>(kLmrBase + std::log(d) * std::log(m) / kLmrDivisor) : 0;
  }
};
const LmrTable lmr;

inline int FullEval(Worker& w, int ply, Side side) {
  return NetworkEvaluation(w.pos, w.eval, w.network, ply, side);
}

// The move attacks the opposing king from its destination; the check squares
// are found once per node, when the first move asks. Discovered checks and
// castling checks are not seen; the pruning rules that ask lose little by that.
struct NodeCheckSquares {
  CheckSquares squares;
  bool found;
};

inline bool GivesDirectCheck(const Position& pos, NodeCheckSquares& node, Move move, Side side) {
  if (!node.found) {
    FindCheckSquares(pos, side, node.squares);
    node.found = true;
  }
  return ChecksDirectly(move, node.squares);
}

// Plays move at ply, or takes it back at once and says false when it leaves
// the mover's king in check; the child's table entry is fetched meanwhile.
inline bool MakeLegalMove(Worker& w, int ply, Move move, Side side) {
  Position& pos = w.pos;
  w.ply_move[ply] = move;
  w.network.MoveMade(ply, move, side, pos.ply_state[ply].ep_target_square);
  DoMove(pos, ply, move, side);
  TransPrefetch(!side, pos.hash_key);
  if (!InCheck(pos, side)) return true;
  UndoMove(pos, ply, move, side);
  return false;
}

inline int NonPawnMaterial(const Position& pos, Side side) {
  return side ? pos.white_pieces : pos.black_pieces;
}

// A value that ends the line at this node.
int EndHere(Worker& w, int value, int beta, int ply) {
  if (value < beta) EndLineHere(w, ply);
  return value;
}

inline int Child(Worker& w, int alpha, int beta, Side side, int depth, int ply) {
  return depth >= PLY ? Search(w, alpha, beta, side, depth, ply, true) : Quiesce(w, alpha, beta, side, ply);
}

// A table bound that decides the node at this window; the bound itself is the
// result (fail-soft).
bool TableCutoff(const TableHit& hit, int alpha, int beta, int* result) {
  if (((hit.bound == BOUND_EXACT || hit.bound == BOUND_LOWER) && hit.value >= beta) ||
      ((hit.bound == BOUND_EXACT || hit.bound == BOUND_UPPER) && hit.value <= alpha)) {
    *result = hit.value;
    return true;
  }
  return false;
}

// Step 13: a node's result teaches the static value of its pawn structure, when
// it came from a quiet line (a fail low has no line) and lies on the side of the
// static value that its bound can tell. raw is kNoEval in check.
inline void LearnStaticValue(Worker& w, int raw, int result, int bound, Move best, Side side, int ply,
                             int plies) {
  if (raw == kNoEval || result <= -MATE_BOUND || result >= MATE_BOUND) return;
  if (bound != BOUND_UPPER && IsNoisy(best)) return;
  if (bound == BOUND_LOWER && result <= w.static_eval[ply]) return;
  if (bound == BOUND_UPPER && result >= w.static_eval[ply]) return;
  UpdateEvalCorrection(w, raw, result, side, plies);
}

}  // namespace

int Quiesce(Worker& w, int alpha, int beta, Side side, int ply) {
  if (ply >= MAXPLY - 1) return std::clamp(FullEval(w, ply, side), alpha, beta);
  Position& pos = w.pos;
  Count(w.counters.nodes_quiescence);
  w.nodes_until_check--;
  if (ply > w.selective_depth) w.selective_depth = ply;
  w.move_list_start[ply + 1] = w.move_list_start[ply];
  const bool pv = beta - alpha > 1;
  const int alpha0 = alpha;

  // Step Q1: the table, probed and stored here too (stored depth 0).
  TableHit hit{};
  const bool found = TransFind(pos.hash_key, ply, side, &hit);
  int cut;
  if (found && !pv && TableCutoff(hit, alpha, beta, &cut)) return cut;
  if (found && hit.move) TransPrefetch(!side, KeyAfterMove(pos, ply, hit.move, side));

  // Step Q2: stand pat, unless in check: then every evasion is searched. The
  // value is the whole static value, corrected: the evaluation's lazy exit would
  // give the window's edge, which fail-soft results would pass on as a value.
  const bool in_check = w.ply_in_check[ply];
  int stand = kNoEval;
  int best_value = -MATE - 1;
  if (!in_check) {
    stand = CorrectedEval(w, FullEval(w, ply, side), side);
    if (stand >= beta) return stand;
    best_value = stand;
    if (stand > alpha) {
      alpha = stand;
      LineRecord& line = w.principal_line[ply];
      line.line_end = static_cast<uint8_t>(ply - 1);
      line.line_source = 0;
      line.line_depth = static_cast<uint8_t>(w.current_iteration);
    }
  }

  // Step Q3: captures that do not lose material (the picker drops the rest),
  // best victim first, less the ones that cannot reach alpha (delta pruning).
  Picker picker;
  StartPicker(w, picker, ply, side, found ? hit.move : 0, in_check, true);
  Move best = 0;
  int legal = 0;
  int stage;
  while (const Move move = NextMove(w, picker, ply, side, &stage)) {
    if (!in_check && !Promote(move) && stand + PieceValue(Captured(move)) + kQsDeltaMargin <= alpha) continue;
    TransPrefetch(!side, KeyAfterMove(pos, ply, move, side));
    if (!MakeLegalMove(w, ply, move, side)) continue;
    legal++;
    w.ply_in_check[ply + 1] = static_cast<uint8_t>(InCheck(pos, !side));
    const int v = -Quiesce(w, -beta, -alpha, !side, ply + 1);
    UndoMove(pos, ply, move, side);
    if (v > best_value) best_value = v;
    if (v > alpha) {
      best = move;
      if (v >= beta) {
        TransStoreBound(pos.hash_key, ply, 0, side, v, BOUND_LOWER, move);
        return v;
      }
      alpha = v;
    }
  }
  if (in_check && legal == 0) return EndHere(w, ply - MATE, beta, ply);
  if (alpha == alpha0) {
    TransStoreBound(pos.hash_key, ply, 0, side, best_value, BOUND_UPPER, 0);
    return best_value;
  }
  BackUpLine(w, ply);
  TransStoreBound(pos.hash_key, ply, 0, side, alpha, BOUND_EXACT, best);
  return alpha;
}

void NoteRootNodes(Worker& w, Move move, uint64_t nodes) {
  RootNotes& notes = w.root_notes;
  for (int i = 0; i < notes.count; i++) {
    if (notes.moves[i] == move) {
      notes.nodes[i] += nodes;
      return;
    }
  }
  if (notes.count == MAX_MOVES_PER_POSITION) return;
  notes.moves[notes.count] = move;
  notes.nodes[notes.count++] = nodes;
}

void OrderRootMoves(Worker& w, bool use_notes) {
  RootNotes& notes = w.root_notes;
  if (use_notes) {
    // Step R0: the moves after the best in order of their subtrees' sizes.
    Move* const list = w.move_list_start[1];
    const int count = static_cast<int>(w.move_list_start[2] - list);
    for (int i = 1; i < count; i++) {
      uint64_t nodes = 0;
      for (int n = 0; n < notes.count; n++)
        if (notes.moves[n] == list[i]) nodes = notes.nodes[n];
      notes.keys[i] = static_cast<int>(std::min<uint64_t>(nodes, INT32_MAX));
    }
    if (count > 2) SortByKey(list + 1, notes.keys + 1, count - 1);
  }
  notes.count = 0;
}

int RootReduction(const Worker& w, Move move, int searched, int depth) {
  const int plies = depth / PLY;
  if (IsNoisy(move) || w.ply_in_check[1] || w.ply_in_check[2] || plies < kLmrMinDepth) return 0;
  // Step R: late root moves are reduced as at any principal-variation node.
  const int reduction = lmr.plies[std::min(plies, 63)][std::min(searched + 1, 63)] - 1;
  return std::clamp(reduction, 0, plies - 2) * PLY;
}

int Search(Worker& w, int alpha, int beta, Side side, int depth, int ply, bool do_null) {
  if (depth < PLY) return Quiesce(w, alpha, beta, side, ply);
  if (ply >= MAXPLY - 1) return std::clamp(FullEval(w, ply, side), alpha, beta);
  Position& pos = w.pos;
  Count(w.counters.nodes_full);
  if (ply > w.selective_depth) w.selective_depth = ply;
  if (InteriorCheckStops(w, ply)) return 0;
  const bool pv = beta - alpha > 1;
  const bool in_check = w.ply_in_check[ply];

  // Step 1: draws by material, repetition and the fifty-move rule.
  if (BareMinors(pos) || IsRepetition(pos, side, ply)) return EndHere(w, SideDrawValue(side), beta, ply);
  if (pos.ply_state[ply].fifty_count >= 100 && !in_check) return EndHere(w, SideDrawValue(side), beta, ply);

  // Step 2: mate-distance pruning: no line from here beats a mate already in
  // hand nearer the root. Kept off the principal variation, whose line it would
  // leave unset.
  if (!pv) {
    if (alpha >= MATE - ply - 1) return alpha;
    if (beta <= ply - MATE) return beta;
  }

  // Step 3: the transposition table; off the principal variation a deep enough
  // bound decides the node.
  TableHit hit{};
  const bool found = TransFind(pos.hash_key, ply, side, &hit);
  const Move table_move_here = found ? hit.move : 0;
  int cut;
  if (found && !pv && hit.depth >= depth && TableCutoff(hit, alpha, beta, &cut)) return cut;
  // The table move's child is loaded while the static value is worked out.
  if (table_move_here) TransPrefetch(!side, KeyAfterMove(pos, ply, table_move_here, side));

  // Step 4: the static value, corrected by what searches of this pawn structure
  // found, then sharpened by a table bound that lies on its side.
  int eval = kNoEval;
  int raw_eval = kNoEval;
  if (!in_check) {
    raw_eval = FullEval(w, ply, side);
    eval = CorrectedEval(w, raw_eval, side);
    w.static_eval[ply] = eval;
    if (found && hit.bound != BOUND_NONE &&
        (hit.bound == BOUND_EXACT || (hit.bound == BOUND_LOWER ? hit.value > eval : hit.value < eval)))
      eval = hit.value;
  } else {
    w.static_eval[ply] = kNoEval;
  }
  const bool improving =
      !in_check && ply >= 4 && w.static_eval[ply - 2] != kNoEval && w.static_eval[ply] > w.static_eval[ply - 2];

  const int alpha0 = alpha;
  w.ply_in_check[ply + 1] = 0;
  w.extension_flags[ply + 1] = 0;
  w.move_list_start[ply + 1] = w.move_list_start[ply];
  w.modern.killer_moves[ply + 1][0] = w.modern.killer_moves[ply + 1][1] = 0;
  int plies = depth / PLY;

  if (!pv && !in_check) {
    // Step 5: razoring: far below alpha near the leaves, only captures can help.
    // Above the last ply the capture search must confirm that it stays below.
    if (plies <= kRazorDepth && eval + kRazorMargin * plies < alpha) {
      const int v = Quiesce(w, alpha, beta, side, ply);
      if (plies == 1 || v <= alpha) return v;
    }

    // Step 6: reverse futility: far enough above beta, the node fails high.
    if (plies <= kBetaPruneDepth && eval - kBetaMargin * std::max(plies - improving, 1) >= beta &&
        beta > -MATE_BOUND && eval < MATE_BOUND)
      return eval;

    // Step 7: null move, with a reduction by depth and margin, never in pawn-only
    // endings (zugzwang is the rule there), verified at high depth.
    if (do_null && plies >= kNullMoveMinDepth && eval >= beta && NonPawnMaterial(pos, side) > 0 &&
        beta < MATE_BOUND && beta > -MATE_BOUND) {
      const int reduction = kNullMoveBaseReduction + plies / kNullMoveDepthDivisor +
                            std::min((eval - beta) / kNullMoveEvalDivisor, kNullMoveEvalMaxReduction);
      const int null_depth = depth - reduction * PLY;
      w.ply_move[ply] = 0;
      w.ply_phase[ply] = 0;
      const uint64_t saved_key = MakeNullMove(pos, ply);
      w.network.NullMade(ply);
      w.counters.rules.null_tries++;
      const int v = -Child(w, -beta, -beta + 1, !side, null_depth, ply + 1);
      UnmakeNullMove(pos, saved_key);
      if (w.search_aborted) return 0;
      if (v >= beta) {
        if (plies < kNullMoveVerifyDepth) {
          w.counters.rules.null_cutoffs++;
          return v < MATE_BOUND ? v : beta;
        }
        w.counters.rules.null_verifications++;
        const int verified = Search(w, beta - 1, beta, side, null_depth, ply, false);
        if (w.search_aborted) return 0;
        if (verified >= beta) {
          w.counters.rules.null_cutoffs++;
          return verified < MATE_BOUND ? verified : beta;
        }
        w.counters.rules.null_refuted++;
        w.move_list_start[ply + 1] = w.move_list_start[ply];
      }
    }
  }

  // Step 8: internal iterative reduction: a deep node without a table move.
  if (plies >= kIirDepth && !table_move_here) {
    depth -= PLY;
    plies--;
  }

  // Step 9: the moves, best first by the staged picker.
  Picker picker;
  StartPicker(w, picker, ply, side, table_move_here, in_check, false);
  Move tried_quiets[kMaxTried];
  Move tried_captures[kMaxTried];
  int quiets_tried = 0;
  int captures_tried = 0;
  int legal = 0;
  int best_value = -MATE - 1;
  Move best_move = 0;
  NodeCheckSquares check_squares{};
  int stage;
  while (const Move move = NextMove(w, picker, ply, side, &stage)) {
    TransPrefetch(!side, KeyAfterMove(pos, ply, move, side));
    const bool quiet = !IsNoisy(move);
    const int history = quiet ? QuietHistory(w, move, side, ply) : 0;
    const bool direct_check = GivesDirectCheck(pos, check_squares, move, side);

    // Step 10: pruning near the leaves, once a move has saved the node from mate.
    // Checks are kept: near the leaves they are the mates.
    if (best_value > -MATE_BOUND && !in_check && !direct_check) {
      if (quiet && plies <= kFutilityDepth &&
          eval + kFutilityMarginBase + kFutilityMarginPerPly * plies <= alpha) {
        continue;
      }
      if (quiet && plies <= kLmpDepth && quiets_tried >= (kLmpBase + plies * plies) / (improving ? 1 : 2))
        continue;
      if (quiet && stage == STAGE_QUIETS) {
        if (plies <= kCounterPruneDepth[improving] &&
            ContinuationScore(w, 0, move, side, ply) < kCounterPruneLimit[improving])
          continue;
        if (plies <= kFollowUpPruneDepth[improving] &&
            ContinuationScore(w, 1, move, side, ply) < kFollowUpPruneLimit[improving])
          continue;
      }
      if (plies <= kSeePruneDepth && stage != STAGE_TABLE) {
        const int threshold = quiet ? kSeeQuietMarginPerPly * plies : kSeeCaptureMarginPerPly2 * plies * plies;
        if (ExchangeScore(pos, From(move), To(move), side) < threshold) continue;
      }
    }

    // Step 11: extensions, at most one ply a move: a check that does not lose the
    // checking man, a recapture that wins back what was just taken (not two in a
    // row), and three quarters of a ply for an advanced pawn's safe push.
    const Move previous = w.ply_move[ply - 1];
    const bool recapture =
        Captured(move) && previous && Captured(previous) && To(move) == To(previous) &&
        (PieceValue(Captured(move)) == PieceValue(Captured(previous)) || Promote(previous)) &&
        !(w.extension_flags[ply - 1] & 2);
    const bool pawn_push = PawnPushExtends(pos, move, side);
    // A direct check by a man the defender simply takes is not extended.
    const bool unsafe_check = direct_check && ExchangeScore(pos, From(move), To(move), side) < 0;
    w.extension_flags[ply] = static_cast<uint8_t>((w.extension_flags[ply] & 1) | (recapture ? 2 : 0));
    w.ply_phase[ply] = static_cast<uint8_t>(stage);
    if (!MakeLegalMove(w, ply, move, side)) continue;
    legal++;
    const bool gives_check = InCheck(pos, !side);
    w.ply_in_check[ply + 1] = static_cast<uint8_t>(gives_check);
    w.extension_flags[ply + 1] = static_cast<uint8_t>(gives_check);
    if (quiet && quiets_tried < kMaxTried) tried_quiets[quiets_tried++] = move;
    if (!quiet && captures_tried < kMaxTried) tried_captures[captures_tried++] = move;

    int extension = 0;
    if (recapture) {
      w.counters.ext_recaps++;
      extension = PLY;
    }
    if (pawn_push) {
      w.counters.ext_pawns++;
      extension += kPawnPushExtension;
    }
    if (gives_check && !unsafe_check) {
      w.counters.ext_checks++;
      extension = PLY;
    }
    const int new_depth = depth - PLY + std::min(extension, PLY);

    int v;
    if (legal == 1) {
      v = -Child(w, -beta, -alpha, !side, new_depth, ply + 1);
    } else {
      // Step 12: late-move reductions of quiet moves, re-searched at full depth
      // when the reduced search beats alpha.
      int reduction = 0;
      if (quiet && plies >= kLmrMinDepth && !in_check && !gives_check) {
        reduction = lmr.plies[std::min(plies, 63)][std::min(legal, 63)];
        reduction += !improving;
        reduction -= pv;
        reduction -= stage == STAGE_KILLER_1 || stage == STAGE_KILLER_2 || stage == STAGE_COUNTER;
        reduction -= history / kLmrHistoryDivisor;
        reduction = std::clamp(reduction, 0, new_depth / PLY - 1);
      }
      if (reduction > 0) w.counters.rules.reductions++;
      v = -Child(w, -alpha - 1, -alpha, !side, new_depth - reduction * PLY, ply + 1);
      if (!w.search_aborted && v > alpha && reduction > 0) {
        w.counters.rules.researches++;
        v = -Child(w, -alpha - 1, -alpha, !side, new_depth, ply + 1);
      }
      if (!w.search_aborted && v > alpha && v < beta) v = -Child(w, -beta, -alpha, !side, new_depth, ply + 1);
    }
    UndoMove(pos, ply, move, side);
    if (w.search_aborted) return 0;

    if (v > best_value) best_value = v;
    if (v > alpha) {
      best_move = move;
      if (v >= beta) {
        if (quiet) UpdateQuietHistories(w, move, tried_quiets, quiets_tried, side, ply, plies);
        UpdateCaptureHistory(w, quiet ? 0 : move, tried_captures, captures_tried, side, plies);
        LearnStaticValue(w, raw_eval, v, BOUND_LOWER, move, side, ply, plies);
        TransStoreBound(pos.hash_key, ply, depth, side, v, BOUND_LOWER, move);
        return v;
      }
      alpha = v;
    }
  }

  if (legal == 0) {
    const int v = in_check ? ply - MATE : SideDrawValue(side);
    return alpha <= v && v < beta ? EndHere(w, v, beta, ply) : v;
  }
  const int result = alpha > alpha0 ? alpha : best_value;
  LearnStaticValue(w, raw_eval, result, alpha > alpha0 ? BOUND_EXACT : BOUND_UPPER, best_move, side, ply,
                   plies);
  if (alpha > alpha0) {
    BackUpLine(w, ply);
    TransStoreBound(pos.hash_key, ply, depth, side, alpha, BOUND_EXACT, best_move);
    return alpha;
  }
  TransStoreBound(pos.hash_key, ply, depth, side, result, BOUND_UPPER, 0);
  return result;
}

}  // namespace modern
