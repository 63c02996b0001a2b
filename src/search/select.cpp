#include "search/select.h"

#include <cstdio>

#include "board/evasions.h"
#include "board/exchange.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "platform/output.h"
#include "platform/time_text.h"
#include "search/control.h"
#include "search/killers.h"
#include "search/report.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_manager.h"

int CaptureKey(const BoardStateRecord& b, Move move, Side side) {
  const int victim = PieceValue(Captured(move));
  const int attacker = PieceValue(Piece(move));
  if (attacker < victim) return victim - attacker;
  return ExchangeScore(b, From(move), To(move), side);
}

// Insertion sort, greatest key first; equal keys keep their order, so the result
// is the one the exchange-sort of old gave, in far fewer steps.
void SortByKey(Move* moves, int* keys, int count) {
  for (int i = 1; i < count; i++) {
    const int key = keys[i];
    const Move move = moves[i];
    int j = i;
    for (; j > 0 && keys[j - 1] < key; j--) {
      keys[j] = keys[j - 1];
      moves[j] = moves[j - 1];
    }
    keys[j] = key;
    moves[j] = move;
  }
}

namespace {

// The history picks of a node: a scan ranks the slots with a positive history
// score, greatest first and earlier first on ties, as many as picks remain; the
// picks that follow take them in that order while no history score has been
// credited since (the searches between two picks may credit some), and scan
// afresh otherwise. So each pick is the nonzero slot with the greatest positive
// score at the time it is made, first on ties.
Move* ScanHistory(Worker& w, int ply, Side side, int picks) {
  if (picks < 1) picks = 1;
  if (picks > HISTORY_PICKS) picks = HISTORY_PICKS;
  HistoryRanking& r = w.classic.history_ranking[ply];
  const int* const history = w.classic.history_score[side];
  int scores[HISTORY_PICKS];
  int count = 0;
  for (Move* m = w.move_list_start[ply]; m < w.move_list_start[ply + 1]; m++) {
    if (*m == 0) continue;
    const int score = history[*m & 4095];
    if (score <= 0 || (count == picks && score <= scores[count - 1])) continue;
    int j = count < picks ? count++ : count - 1;
    for (; j > 0 && scores[j - 1] < score; j--) {
      scores[j] = scores[j - 1];
      r.slots[j] = r.slots[j - 1];
    }
    scores[j] = score;
    r.slots[j] = m;
  }
  r.count = count;
  r.next = 0;
  r.credits = w.classic.history_credits;
  return count ? r.slots[r.next++] : nullptr;
}

}  // namespace

Move* BestHistorySlot(Worker& w, int ply, Side side, int picks, bool first_pick) {
  HistoryRanking& r = w.classic.history_ranking[ply];
  if (first_pick || r.credits != w.classic.history_credits) return ScanHistory(w, ply, side, picks);
  return r.next < r.count ? r.slots[r.next++] : nullptr;
}

namespace {

int HandOut(Worker& w, int ply, Move* slot, int phase) {
  w.ply_move[ply] = *slot;
  *slot = 0;
  return phase;
}

// Next nonzero slot from the cursor, in list order.
int HandOutRemaining(Worker& w, int ply) {
  SelectStatus& status = w.next_status[ply];
  while (status.cursor < w.move_list_start[ply + 1]) {
    Move* slot = status.cursor++;
    if (*slot) return HandOut(w, ply, slot, PHASE_REMAINING);
  }
  return 0;
}

bool InList(const Move* begin, const Move* end, Move move) {
  for (const Move* m = begin; m < end; m++)
    if (*m == move) return true;
  return false;
}

void StartRemaining(Worker& w, int ply) {
  w.next_status[ply].phase = PHASE_REMAINING;
  w.next_status[ply].cursor = w.move_list_start[ply];
}

int SelectRootMove(Worker& w, Side side) {
  SearchControl& control = *w.control;
  // The first worker keeps the clock; the others stop when it says so.
  if (w.id == 0) control.time_stop += w.style->time_up(w, TIME_CHECK_ROOT);
  if (w.id == 0 ? control.time_stop != 0 : control.stop.load(std::memory_order_relaxed)) {
    w.search_aborted = 1;
    return 0;
  }
  const int count = RootMoveCount(w);
  if (w.id == 0 && !w.limits->annotation && !control.no_clock && count == 1) {
    w.search_aborted = 1;
    return 0;
  }
  int started = 0;
  for (int i = 0; i < count; i++) started += w.root_started[i];
  if (started == 1 && w.root_started[0] && w.root_score == w.root_window_low && !w.fail_high_flag) return 0;
  Move* list = w.move_list_start[1];
  // A move to search alone that is not one of the root moves (typed for the other
  // side, or left from an earlier position) restricts nothing: it would leave the
  // root without a move to play.
  int only = w.limits->only_move;
  if (only > 0 && !InList(list, list + count, static_cast<Move>(only))) only = 0;
  for (int i = 0; i < count; i++) {
    if (w.root_started[i]) continue;
    const Move move = list[i];
    if ((only > 0 && move != static_cast<Move>(only)) || (only < 0 && move == static_cast<Move>(-only))) {
      w.root_started[i] = 1;
      continue;
    }
    // The moves of the better lines are left out (and not counted as started).
    if (w.lines.index > 0 && HeadsEarlierLine(w, move)) continue;
    w.root_started[i] = 1;
    w.ply_move[1] = move;
    if (w.id == 0 &&
        w.counters.nodes_full.load(std::memory_order_relaxed) > static_cast<uint64_t>(noise_nodes)) {
      const CurrentMoveReport report{
          w.current_iteration, SearchElapsed(), WorkerNodes(w), move, i + 1, count, side, &w.pos};
      Reporter().CurrentMove(report);
    }
    return PHASE_ROOT;
  }
  return 0;
}

}  // namespace

int SelectMove(Worker& w, int /*depth*/, int ply, Side side) {
  SelectStatus& status = w.next_status[ply];
  Move* const start = w.move_list_start[ply];
  switch (status.phase) {
    case PHASE_TABLE_MOVE:
      status.phase = PHASE_GEN_CAPTURES;
      if (w.table_move[ply]) {
        w.ply_move[ply] = w.table_move[ply];
        if (IsMoveValid(w.pos, ply, side, w.table_move[ply])) return PHASE_TABLE_MOVE;
        LogPrint(1, "bad move from hash table, ply=%d\n", ply);
      }
      [[fallthrough]];
    case PHASE_GEN_CAPTURES: {
      status.phase = PHASE_GOOD_CAPTURES;
      Move* end = GenCaptures(w.pos, ply, side, start);
      w.move_list_start[ply + 1] = end;
      status.counter = 0;
      const int count = static_cast<int>(end - start);
      for (int i = 0; i < count; i++) {
        if (w.table_move[ply] && start[i] == w.table_move[ply]) {
          w.sort_scratch[i] = -999999;
          start[i] = 0;
          w.table_move[ply] = 0;
        } else {
          w.sort_scratch[i] = CaptureKey(w.pos, start[i], side);
          if (w.sort_scratch[i] >= 0) status.counter++;
        }
      }
      SortByKey(start, w.sort_scratch, count);
      status.cursor = start;
    }
      [[fallthrough]];
    case PHASE_GOOD_CAPTURES:
      if (status.counter) {
        Move* slot = status.cursor++;
        if (--status.counter == 0) status.phase = PHASE_KILLER_FIRST;
        return HandOut(w, ply, slot, PHASE_GOOD_CAPTURES);
      }
      status.phase = PHASE_KILLER_FIRST;
      [[fallthrough]];
    case PHASE_KILLER_FIRST:
      status.phase = PHASE_KILLER_SECOND;
      if (w.classic.killer_first[ply] != w.table_move[ply] &&
          IsMoveValid(w.pos, ply, side, w.classic.killer_first[ply])) {
        w.ply_move[ply] = w.classic.killer_first[ply];
        return PHASE_KILLER_FIRST;
      }
      [[fallthrough]];
    case PHASE_KILLER_SECOND:
      status.phase = PHASE_GEN_QUIET;
      if (w.classic.killer_second[ply] != w.table_move[ply] &&
          IsMoveValid(w.pos, ply, side, w.classic.killer_second[ply])) {
        w.ply_move[ply] = w.classic.killer_second[ply];
        return PHASE_KILLER_SECOND;
      }
      [[fallthrough]];
    case PHASE_GEN_QUIET:
      status.phase = PHASE_GEN_QUIET;
      w.move_list_start[ply + 1] = GenQuietMoves(w.pos, ply, side, w.move_list_start[ply + 1]);
      [[fallthrough]];
    case PHASE_HISTORY_FIRST: {
      status.counter = 1;
      if (start == w.move_list_start[ply + 1]) {
        StartRemaining(w, ply);
        return HandOutRemaining(w, ply);
      }
      status.phase = PHASE_HISTORY_MORE;
      const Move tm = w.table_move[ply], k1 = w.classic.killer_first[ply], k2 = w.classic.killer_second[ply];
      for (Move* m = start; m < w.move_list_start[ply + 1]; m++) {
        if (*m && (*m == tm || *m == k1 || *m == k2)) *m = 0;
      }
      Move* best = BestHistorySlot(w, ply, side, HISTORY_PICKS, true);
      if (best) return HandOut(w, ply, best, PHASE_HISTORY_FIRST);
      StartRemaining(w, ply);
      return HandOutRemaining(w, ply);
    }
    case PHASE_HISTORY_MORE: {
      Move* best = BestHistorySlot(w, ply, side, HISTORY_PICKS - status.counter, false);
      if (best) {
        if (++status.counter > 3) StartRemaining(w, ply);
        return HandOut(w, ply, best, PHASE_HISTORY_MORE);
      }
      StartRemaining(w, ply);
      return HandOutRemaining(w, ply);
    }
    case PHASE_REMAINING: return HandOutRemaining(w, ply);
    case PHASE_ROOT: return SelectRootMove(w, side);
    default: LogPrint(0, "oops!  next_status.phase is bad! [normal %d]\n", status.phase); return 0;
  }
}

int SelectEvasion(Worker& w, int ply, Side side) {
  SelectStatus& status = w.next_status[ply];
  Move* const start = w.move_list_start[ply];
  switch (status.phase) {
    case PHASE_TABLE_MOVE:
      w.move_list_start[ply + 1] = GenEvasions(w.pos, ply, side, start);
      status.phase = PHASE_EVASION_TABLE_TRIED;
      if (w.table_move[ply]) {
        w.ply_move[ply] = w.table_move[ply];
        // Moves in check are not tested for legality after they are made, so the
        // table move must also be one of the evasions just generated.
        if (IsMoveValid(w.pos, ply, side, w.table_move[ply]) &&
            InList(start, w.move_list_start[ply + 1], w.table_move[ply]))
          return PHASE_TABLE_MOVE;
        LogPrint(1, "bad move from hash table, ply=%d\n", ply);
      }
      [[fallthrough]];
    case PHASE_EVASION_TABLE_TRIED: {
      status.phase = PHASE_REMAINING;
      const int count = static_cast<int>(w.move_list_start[ply + 1] - start);
      for (int i = 0; i < count; i++) {
        if (w.table_move[ply] && start[i] == w.table_move[ply]) {
          w.sort_scratch[i] = -999999;
          start[i] = 0;
        } else {
          w.sort_scratch[i] = CaptureKey(w.pos, start[i], side);
        }
      }
      SortByKey(start, w.sort_scratch, count);
      status.cursor = start;
    }
      [[fallthrough]];
    case PHASE_REMAINING: return HandOutRemaining(w, ply);
    default: LogPrint(0, "oops!  next_status.phase is bad! [evasion %d]\n", status.phase); return 0;
  }
}
