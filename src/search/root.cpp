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
#include "board/repetition.h"
#include "eval/evaluate.h"
#include "eval/score.h"
#include "platform/output.h"
#include "platform/time_text.h"
#include "search/alphabeta.h"
#include "search/commentary.h"
#include "search/draw.h"
#include "search/extensions.h"
#include "search/iterate.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/modern_search.h"
#include "search/quiesce.h"
#include "search/search_output.h"
#include "search/search_state.h"
#include "search/select.h"
#include "search/statistics.h"
#include "search/style.h"
#include "search/transposition.h"

int SquareExchangeScore(int square, Side side) {
  Bitboard attackers = AttackersOf(square) & SideOccupied(side);
  int cheapest = -1;
  int cheapest_value = 0;
  while (attackers) {
    const int from = LowestSquare(attackers);
    attackers &= ~square_bit[from];
    const int value = PieceValue(BoardState.board[from]);
    if (cheapest < 0 || value < cheapest_value) {
      cheapest = from;
      cheapest_value = value;
    }
  }
  return cheapest < 0 ? 0 : ExchangeScore(cheapest, square, side);
}

void BuildRootMoves(Side side) {
  obvious_move = 0;
  Move* const start = move_list_start[1];
  Move* end = GenCaptures(1, side, start);
  end = GenQuietMoves(1, side, end);
  move_list_start[2] = end;
  const int count = static_cast<int>(end - start);
  if (count == 1) {
    // A single move needs no ordering, but it must still be legal: otherwise the
    // side has no move at all and would be told to play an illegal one.
    DoMove(1, start[0], side);
    const bool illegal = InCheck(side) != 0;
    UndoMove(1, start[0], side);
    if (illegal) move_list_start[2] = start;
    return;
  }

  static int one_ply_score[MAX_MOVES_PER_POSITION];
  const Move previous_best = last_line.line_end >= 1 ? last_line.path[1] : 0;
  for (int i = 0; i < count; i++) {
    const Move move = start[i];
    DoMove(1, move, side);
    int key;
    if (InCheck(side)) {
      key = -4000000;
      one_ply_score[i] = 0;
    } else {
      ply_move[1] = move;
      one_ply_score[i] = -EvaluatePosition(2, !side, -99999, 99999);
      key = one_ply_score[i];
      for (Bitboard men = SideOccupied(side); men;) {
        const int square = LowestSquare(men);
        men &= ~square_bit[square];
        const int loss = SquareExchangeScore(square, !side);
        if (loss > 0) key -= loss;
      }
      if (previous_best && (move & 0x1fffff) == (previous_best & 0x1fffff)) key += 2000000;
      if (Promote(move) && Promote(move) != QUEEN) key -= 500;
    }
    sort_scratch[i] = key;
    UndoMove(1, move, side);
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
  move_list_start[2] = start + legal;
  if (legal == 0) return;
  if (sort_scratch[0] >= 1000001) sort_scratch[0] -= 2000000;
  if (legal >= 2 && sort_scratch[1] + 2000 < sort_scratch[0]) {
    const Move best = start[0];
    const bool recapture = opponent_last_move && Captured(best) && To(best) == To(opponent_last_move) &&
                           Captured(best) == Piece(opponent_last_move);
    if (recapture || sort_scratch[0] < 1000) obvious_move = 1;
  }
  if (trace_depth >= 1) {
    LogPrint(0, "produced %d moves at root\n", legal);
    for (int i = 0; i < legal; i++) {
      LogPrint(0, "%s", FormatMoveAt(1, start[i], side));
      LogPrint(0, "/%d/%d  ", sort_scratch[i], one_ply_score[i]);
      if (i % 5 == 4) LogPrint(0, "\n");
    }
    if (legal % 5) LogPrint(0, "\n");  // end a last, shorter row
  }
}

namespace {

void PrintFailHigh(int value, Side side) {
  const uint32_t elapsed = SearchElapsed();
  LogPrint(2, "               %2i   %s      ++   ", current_iteration, FormatTime(elapsed));
  if (xboard_mode && analysis_active) LogPrint(2, "++\n");
  const char* san = FormatMoveAt(1, ply_move[1], side);
  LogPrint(2, " %s!!\n", san);
  std::snprintf(last_line_text, LINE_TEXT_SIZE, " %s!!", san);
  PrintCommentary(COMMENT_NEW_BEST, current_iteration, static_cast<int>(elapsed), DisplayScore(value),
                  static_cast<unsigned int>(SearchNodes()), -1, last_line_text);
}

void PrintNewBest(int value, Side side) {
  BuildRootLineText(side, true, false, last_line_text);
  if (SearchNodes() > static_cast<uint64_t>(noise_nodes) || value > MATE_BOUND) {
    const uint32_t elapsed = SearchElapsed();
    LogPrint(2, "               %2i   %s%s   ", current_iteration, FormatTime(elapsed), FormatScoreWide(value));
    PrintWrappedLine(last_line_text);
    PrintCommentary(COMMENT_NEW_BEST, current_iteration, static_cast<int>(elapsed), DisplayScore(value),
                    static_cast<unsigned int>(SearchNodes()), 0, last_line_text);
  }
}

}  // namespace

void RootOutput(int value, int beta) {
  if (search_aborted) return;
  Move* const list = move_list_start[1];
  const int count = RootMoveCount();
  int index = 0;
  while (index < count && list[index] != ply_move[1]) index++;
  if (index < count) {
    for (int i = index; i > 0; i--) list[i] = list[i - 1];
    list[0] = ply_move[1];
  }
  obvious_move = 0;
  // The reports need the root position: take the root move back while they run.
  const int side = root_side;
  UndoMove(1, ply_move[1], side);
  if (value >= beta) {
    if (SearchNodes() > static_cast<uint64_t>(noise_nodes) || value > MATE_BOUND) {
      PrintFailHigh(value, side);
      LineRecord& line = principal_line[1];
      if (line.line_end < 1 || line.path[1] != ply_move[1]) {
        line.path[1] = ply_move[1];
        line.line_end = 1;
        line.line_source = 0;
        line.line_depth = static_cast<uint8_t>(current_iteration);
      }
    }
  } else {
    PrintNewBest(value, side);
  }
  DoMove(1, ply_move[1], side);
}

int RootSearch(int alpha, int beta, Side side, int depth, int ply) {
  nodes_full++;
  ply_in_check[2] = 0;
  extension_flags[2] = 0;
  if (!BareMinors()) repetition_keys[side][repetition_fill[side]] = BoardState.hash_key;
  ply_in_check[1] = static_cast<uint8_t>(InCheck(side));
  next_status[1].phase = PHASE_ROOT;
  killer_first_count[2] = 0;
  killer_second_count[2] = 0;
  const int alpha0 = alpha;

  if (SelectMove(depth, ply, side) == 0) {
    // Abandoned before any move was searched: nothing is known about the root.
    if (search_aborted) return alpha;
    int v = ply_in_check[1] ? 1 - MATE : SideDrawValue(side);
    v = std::clamp(v, alpha, beta);
    // No root move is made here, so there is nothing for RootOutput to report or
    // take back: the root line is simply empty.
    if (alpha <= v && v < beta) {
      EndLineHere(1);
      principal_line[1].line_end = 0;
    }
    return v;
  }
  bool first = true;
  int searched = 0;
  do {
    const Move move = ply_move[1];
    extension_flags[1] &= 1;
    int ext = -PLY;
    if (PawnPushExtends(move, side)) {
      extension_flags[1] |= 4;
      ext_pawns++;
      ext = -15;
    }
    DoMove(1, move, side);
    TransPrefetch(!side, BoardState.hash_key);
    if (InCheck(!side)) {
      ply_in_check[2] = 1;
      extension_flags[2] = 1;
      ext_checks++;
      ext += PLY;
    } else {
      ply_in_check[2] = 0;
      extension_flags[2] = 0;
    }
    const int d = depth + std::min(ext, 0);
    auto child = [&](int a, int b) {
      if (search_style == STYLE_MODERN) return -modern::Search(a, b, !side, d, 2, true);
      return d >= PLY ? -AlphaBeta(a, b, !side, d, 2, 1) : -QSearch(a, b, !side, 2);
    };
    const uint64_t nodes_before = SearchNodes();
    int v;
    if (first) {
      v = child(-beta, -alpha);
      first = false;
    } else {
      const int r = search_style == STYLE_MODERN ? modern::RootReduction(move, searched, d) : 0;
      v = r ? -modern::Search(-alpha - 1, -alpha, !side, d - r, 2, true) : child(-alpha - 1, -alpha);
      if (!search_aborted && r && v > alpha) v = child(-alpha - 1, -alpha);
      if (!search_aborted && alpha < v && v < beta) v = child(-beta, -alpha);
    }
    searched++;
    if (search_style == STYLE_MODERN) modern::NoteRootNodes(move, SearchNodes() - nodes_before);
    if (search_aborted) {
      UndoMove(1, move, side);
      return alpha;
    }
    if (v > alpha) {
      RootOutput(v, beta);
      if (v >= beta) {
        RecordGoodMove(1, depth, side);
        UndoMove(1, move, side);
        TransStoreLower(1, depth, side, beta);
        return beta;
      }
      alpha = v;
      root_score = v;
    }
    UndoMove(1, move, side);
  } while (SelectMove(depth, ply, side) != 0);

  if (alpha > alpha0) {
    BackUpLine(1);
    RecordGoodMoveFromLine(1, depth, side);
  }
  TransStore(1, depth, side, alpha, alpha0);
  return alpha;
}
