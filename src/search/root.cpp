/*
 * Orders the root moves once, then searches them in each call of RootSearch. BuildRootMoves scores
 * every move by a one-ply evaluation less the material it leaves hanging, and keeps the legal ones
 * between move_list_start[1] and move_list_start[2]. RootSearch plays the moves SelectMove hands
 * it and has the style search each child. A value above alpha goes to RootOutput, which expects
 * the root move to be on the board, moves it to the head of the list and leaves it on the board
 * again.
 */
#include "search/root.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/bitscan.h"
#include "board/exchange.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/score.h"
#include "platform/output.h"
#include "search/control.h"
#include "search/draw.h"
#include "search/extensions.h"
#include "search/killers.h"
#include "search/report.h"
#include "search/root_line.h"
#include "search/search_state.h"
#include "search/select.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/transposition.h"

// Only the least valuable attacker is tried, the lowest square among equals. No attacker gives 0,
// and a capture that loses material gives a negative value, so callers test the sign.
int SquareExchangeScore(const BoardStateRecord& b, int square, Side side) {
  Bitboard attackers = AttackersOf(b, square) & SideOccupied(b, side);
  int cheapest = -1;
  int cheapest_value = 0;
  while (attackers) {
    const int from = LowestSquare(attackers);
    attackers &= ~square_bit[from];
    const int value = PieceValue(b.board[from]);
    if (cheapest < 0 || value < cheapest_value) {
      cheapest = from;
      cheapest_value = value;
    }
  }
  return cheapest < 0 ? 0 : ExchangeScore(b, cheapest, square, side);
}

void BuildRootMoves(Worker& w, Side side) {
  Position& pos = w.pos;
  w.obvious_move = 0;
  Move* const start = w.move_list_start[1];
  Move* end = GenCaptures(pos, 1, side, start);
  end = GenQuietMoves(pos, 1, side, end);
  w.move_list_start[2] = end;
  const int count = static_cast<int>(end - start);
  if (count == 1) {
    // A single move needs no ordering, but it must still be legal: otherwise the
    // side has no move at all and would be told to play an illegal one.
    DoMove(pos, 1, start[0], side);
    const bool illegal = InCheck(pos, side) != 0;
    UndoMove(pos, 1, start[0], side);
    if (illegal) w.move_list_start[2] = start;
    return;
  }

  int* const one_ply_score = w.one_ply_score;
  int* const sort_scratch = w.sort_scratch;
  const LineRecord& seed = w.limits->seed;
  const Move previous_best = seed.line_end >= 1 ? seed.path[1] : 0;
  for (int i = 0; i < count; i++) {
    const Move move = start[i];
    DoMove(pos, 1, move, side);
    int key;
    if (InCheck(pos, side)) {
      // An illegal move sinks to the end of the sorted list, where the test against -2999999 cuts
      // it off.
      key = -4000000;
      one_ply_score[i] = 0;
    } else {
      w.ply_move[1] = move;
      one_ply_score[i] = -EvaluatePosition(pos, w.eval, 2, !side, -99999, 99999);
      key = one_ply_score[i];
      for (Bitboard men = SideOccupied(pos, side); men;) {
        const int square = LowestSquare(men);
        men &= ~square_bit[square];
        // Every man the opponent could win counts, not just the dearest: a one-ply score of 250
        // with men hanging for 300 and 100 gives a key of -150.
        const int loss = SquareExchangeScore(pos, square, !side);
        if (loss > 0) key -= loss;
      }
      // The bonus lifts the seed line's first move to the head whatever its own score. It is taken
      // off again after the sort, so that 2000350 is back at 350 when the obvious move is judged.
      if (previous_best && (move & 0x1fffff) == (previous_best & 0x1fffff)) key += 2000000;
      if (Promote(move) && Promote(move) != QUEEN) key -= 500;
    }
    sort_scratch[i] = key;
    UndoMove(pos, 1, move, side);
  }
  // Sort the keys and the one-ply scores along with the moves.
  for (int pass = count - 1; pass > 0; pass--) {
    bool swapped = false;
    for (int i = 0; i < pass; i++) {
      if (sort_scratch[i] < sort_scratch[i + 1]) {
        std::swap(sort_scratch[i], sort_scratch[i + 1]);
        std::swap(start[i], start[i + 1]);
        std::swap(one_ply_score[i], one_ply_score[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  int legal = count;
  while (legal > 0 && sort_scratch[legal - 1] < -2999999) legal--;
  w.move_list_start[2] = start + legal;
  if (legal == 0) return;
  if (sort_scratch[0] >= 1000001) sort_scratch[0] -= 2000000;
  // The first move must lead the second by more than 2000 and also either retake the piece that
  // has just moved or score below 1000. Keys 900 and -1200 pass without a recapture; 2500 and 400
  // pass only with one.
  if (legal >= 2 && sort_scratch[1] + 2000 < sort_scratch[0]) {
    const Move best = start[0];
    const Move last = w.limits->opponent_last_move;
    const bool recapture = last && Captured(best) && To(best) == To(last) && Captured(best) == Piece(last);
    if (recapture || sort_scratch[0] < 1000) w.obvious_move = 1;
  }
  if (trace_depth >= 1) {
    LogPrint(0, "produced %d moves at root\n", legal);
    for (int i = 0; i < legal; i++) {
      LogPrint(0, "%s", FormatMoveAt(pos, 1, start[i], side));
      LogPrint(0, "/%d/%d  ", sort_scratch[i], one_ply_score[i]);
      if (i % 5 == 4) LogPrint(0, "\n");
    }
    if (legal % 5) LogPrint(0, "\n");  // end a last, shorter row
  }
}

namespace {

void ReportFailHigh(Worker& w, int value, Side side) {
  const char* san = FormatMoveAt(w.pos, 1, w.ply_move[1], side);
  std::snprintf(w.line_text, LINE_TEXT_SIZE, " %s!!", san);
  Reporter().FailHigh(RootReportOf(w, value, side, 1, w.ply_move[1], w.line_text));
}

void ReportNewBest(Worker& w, int value, Side side) {
  BuildRootLineText(w, side, true, false, w.line_text);
  RootReport report = RootReportOf(w, value, side, 0, w.ply_move[1], w.line_text);
  report.shown = SearchNodes() > static_cast<uint64_t>(noise_nodes) || value > MATE_BOUND;
  Reporter().NewBest(report);
}

}  // namespace

void RootOutput(Worker& w, int value, int beta) {
  if (w.search_aborted) return;
  Move* const list = w.move_list_start[1];
  const int count = RootMoveCount(w);
  int index = 0;
  while (index < count && list[index] != w.ply_move[1]) index++;
  if (index < count) {
    // The moves ahead of it shift down by one and keep their order: from A B C D a new best C
    // gives C A B D, so the former best stays next in line.
    for (int i = index; i > 0; i--) list[i] = list[i - 1];
    list[0] = w.ply_move[1];
  }
  w.obvious_move = 0;
  // A fail high proves only a lower bound, so the best line, score and depth keep the last result
  // that lay below beta.
  if (value < beta) {
    w.best_line = w.principal_line[1];
    w.best_score = value;
    w.best_depth = w.current_iteration;
  }
  // Only the first worker reports, and of several lines only the best: the
  // others are reported ranked when the iteration ends.
  if (w.id != 0 || w.lines.index != 0) return;
  // The reports need the root position: take the root move back while they run.
  const int side = root_side;
  UndoMove(w.pos, 1, w.ply_move[1], side);
  if (value >= beta) {
    if (SearchNodes() > static_cast<uint64_t>(noise_nodes) || value > MATE_BOUND) {
      ReportFailHigh(w, value, side);
      LineRecord& line = w.principal_line[1];
      // The root line may still belong to another move. It is then cut down to the failing move
      // alone, so that its first move agrees with the head of the list.
      if (line.line_end < 1 || line.path[1] != w.ply_move[1]) {
        line.path[1] = w.ply_move[1];
        line.line_end = 1;
        line.line_source = 0;
        line.line_depth = static_cast<uint8_t>(w.current_iteration);
      }
    }
  } else {
    ReportNewBest(w, value, side);
  }
  // RootSearch takes the move back itself after this call, so it has to be on the board again.
  DoMove(w.pos, 1, w.ply_move[1], side);
}

// The result stays within [alpha, beta]. An abandoned search returns the alpha reached so far,
// which may be no more than the window's edge, so the caller has to look at search_aborted before
// using it.
int RootSearch(Worker& w, int alpha, int beta, Side side, int depth, int ply) {
  Position& pos = w.pos;
  const SearchStyle& style = *w.style;
  Count(w.counters.nodes_full);
  w.ply_in_check[2] = 0;
  w.extension_flags[2] = 0;
  if (!BareMinors(pos)) pos.repetition_keys[side][pos.repetition_fill[side]] = pos.hash_key;
  w.ply_in_check[1] = static_cast<uint8_t>(InCheck(pos, side));
  w.next_status[1].phase = PHASE_ROOT;
  w.classic.killer_first_count[2] = 0;
  w.classic.killer_second_count[2] = 0;
  const int alpha0 = alpha;

  if (SelectMove(w, depth, ply, side) == 0) {
    // Abandoned before any move was searched: nothing is known about the root.
    if (w.search_aborted) return alpha;
    // With no move to search, a side in check is mated and otherwise the game is drawn. Clamping
    // keeps the result inside the window: with (-500, 500) a mate comes back as -500.
    int v = w.ply_in_check[1] ? 1 - MATE : SideDrawValue(side);
    v = std::clamp(v, alpha, beta);
    // No root move is made here, so there is nothing for RootOutput to report or
    // take back: the root line is simply empty.
    if (alpha <= v && v < beta) {
      EndLineHere(w, 1);
      w.principal_line[1].line_end = 0;
    }
    return v;
  }
  bool first = true;
  int searched = 0;
  do {
    const Move move = w.ply_move[1];
    // The value 1 says the root side is in check and holds for every move; the 4 of an earlier
    // pawn push must not carry over to this one.
    w.extension_flags[1] &= 1;
    int ext = -PLY;
    if (PawnPushExtends(pos, move, side)) {
      w.extension_flags[1] |= 4;
      w.counters.ext_pawns++;
      ext = -15;
    }
    // The network is told while the board still shows the root position, before DoMove changes it.
    if (style.uses_network) w.network.MoveMade(1, move, side, pos.ply_state[1].ep_target_square);
    DoMove(pos, 1, move, side);
    TransPrefetch(!side, pos.hash_key);
    if (InCheck(pos, !side)) {
      w.ply_in_check[2] = 1;
      w.extension_flags[2] = 1;
      w.counters.ext_checks++;
      ext += PLY;
    } else {
      w.ply_in_check[2] = 0;
      w.extension_flags[2] = 0;
    }
    // A plain move costs a whole PLY, a pawn push 15 and a check nothing. A push that also gives
    // check would come out above 0, and the cap keeps the child from being searched deeper than
    // the root.
    const int d = depth + std::min(ext, 0);
    const uint64_t nodes_before = WorkerNodes(w);
    int v;
    if (first) {
      v = style.root_child(w, alpha, beta, side, d);
      first = false;
    } else {
      // A reduced search first where the style reduces the move, then the full
      // depth where it beat alpha, then the full window where it lies inside.
      const int r = style.root_reduction(w, move, searched, d);
      // Say alpha is 100, beta 200 and r above 0: a result of 101 is first confirmed at depth d
      // with the window (100, 101), and only then searched with (100, 200) for its exact value.
      // With r at 0 the second search would repeat the first, so it is skipped.
      v = style.root_child(w, alpha, alpha + 1, side, d - r);
      if (!w.search_aborted && r && v > alpha) v = style.root_child(w, alpha, alpha + 1, side, d);
      if (!w.search_aborted && alpha < v && v < beta) v = style.root_child(w, alpha, beta, side, d);
    }
    searched++;
    style.after_root_move(w, move, WorkerNodes(w) - nodes_before);
    // The child's value means nothing now, but the move must still be taken back so that the
    // position is the root again.
    if (w.search_aborted) {
      UndoMove(pos, 1, move, side);
      return alpha;
    }
    if (v > alpha) {
      RootOutput(w, v, beta);
      if (v >= beta) {
        RecordGoodMove(w, 1, depth, side);
        UndoMove(pos, 1, move, side);
        // A search without the moves of the better lines says nothing of the root itself.
        if (w.lines.index == 0) TransStoreLower(pos.hash_key, depth, side, beta, w.ply_move[1]);
        return beta;
      }
      alpha = v;
      w.root_score = v;
    }
    UndoMove(pos, 1, move, side);
  } while (SelectMove(w, depth, ply, side) != 0);

  if (alpha > alpha0) {
    BackUpLine(w, 1);
    RecordGoodMoveFromLine(w, 1, depth, side);
  }
  const LineRecord& line = w.principal_line[1];
  // Alpha0 goes along because an alpha still equal to it means no move improved the window, which
  // makes the value an upper bound and not an exact score.
  if (w.lines.index == 0)
    TransStore(pos.hash_key, 1, depth, side, alpha, alpha0, line.line_end >= 1 ? line.path[1] : 0);
  return alpha;
}
