#include "search/select.h"

#include <cstdio>

#include "board/evasions.h"
#include "board/exchange.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "platform/output.h"
#include "platform/time_text.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/statistics.h"

int CaptureKey(Move move, Side side) {
  const int victim = PieceValue(Captured(move));
  const int attacker = PieceValue(Piece(move));
  if (attacker < victim) return victim - attacker;
  return ExchangeScore(From(move), To(move), side);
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
struct HistoryRanking {
  Move* slots[HISTORY_PICKS];
  int count;
  int next;
  uint64_t credits;  // history_credits when the scan ran
};
HistoryRanking history_ranking[PLY_ARRAY_SIZE];

Move* ScanHistory(int ply, Side side, int picks) {
  if (picks < 1) picks = 1;
  if (picks > HISTORY_PICKS) picks = HISTORY_PICKS;
  HistoryRanking& r = history_ranking[ply];
  int scores[HISTORY_PICKS];
  int count = 0;
  for (Move* m = move_list_start[ply]; m < move_list_start[ply + 1]; m++) {
    if (*m == 0) continue;
    const int score = history_score[side][*m & 4095];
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
  r.credits = history_credits;
  return count ? r.slots[r.next++] : nullptr;
}

}  // namespace

Move* BestHistorySlot(int ply, Side side, int picks, bool first_pick) {
  HistoryRanking& r = history_ranking[ply];
  if (first_pick || r.credits != history_credits) return ScanHistory(ply, side, picks);
  return r.next < r.count ? r.slots[r.next++] : nullptr;
}

namespace {

int HandOut(int ply, Move* slot, int phase) {
  ply_move[ply] = *slot;
  *slot = 0;
  return phase;
}

// Next nonzero slot from the cursor, in list order.
int HandOutRemaining(int ply) {
  SelectStatus& status = next_status[ply];
  while (status.cursor < move_list_start[ply + 1]) {
    Move* slot = status.cursor++;
    if (*slot) return HandOut(ply, slot, PHASE_REMAINING);
  }
  return 0;
}

bool InList(const Move* begin, const Move* end, Move move) {
  for (const Move* m = begin; m < end; m++)
    if (*m == move) return true;
  return false;
}

void StartRemaining(int ply) {
  next_status[ply].phase = PHASE_REMAINING;
  next_status[ply].cursor = move_list_start[ply];
}

int SelectRootMove(Side side) {
  time_stop += TimeUp(TIME_CHECK_ROOT);
  if (time_stop) {
    search_aborted = 1;
    return 0;
  }
  const int count = RootMoveCount();
  if (!annotation_active && !ponder_active && count == 1) {
    search_aborted = 1;
    return 0;
  }
  int started = 0;
  for (int i = 0; i < count; i++) started += root_started[i];
  if (started == 1 && root_started[0] && root_score == root_window_low && !fail_high_flag) return 0;
  Move* list = move_list_start[1];
  // The "search" command's move restricts the root like a positive search-only move.
  // A move to search alone that is not one of the root moves (typed for the other
  // side, or left from an earlier position) restricts nothing: it would leave the
  // root without a move to play.
  int only = forced_root_move ? static_cast<int>(forced_root_move) : search_only_move;
  if (only > 0 && !InList(list, list + count, static_cast<Move>(only))) only = 0;
  for (int i = 0; i < count; i++) {
    if (root_started[i]) continue;
    const Move move = list[i];
    if ((only > 0 && move != static_cast<Move>(only)) || (only < 0 && move == static_cast<Move>(-only))) {
      root_started[i] = 1;
      continue;
    }
    root_started[i] = 1;
    ply_move[1] = move;
    if (nodes_full > static_cast<uint64_t>(noise_nodes) && verbose_level == 9) {
      char counter[32];
      std::snprintf(counter, sizeof counter, "%d/%d", i + 1, count);
      std::printf("               %2i   %s %7s   ", current_iteration, FormatTime(SearchElapsed()), counter);
      std::printf(" %s      \r", FormatMoveAt(1, move, side));
      std::fflush(stdout);
    }
    return PHASE_ROOT;
  }
  return 0;
}

}  // namespace

int SelectMove(int /*depth*/, int ply, Side side) {
  SelectStatus& status = next_status[ply];
  Move* const start = move_list_start[ply];
  switch (status.phase) {
    case PHASE_TABLE_MOVE:
      status.phase = PHASE_GEN_CAPTURES;
      if (table_move[ply]) {
        ply_move[ply] = table_move[ply];
        if (IsMoveValid(ply, side, table_move[ply])) return PHASE_TABLE_MOVE;
        LogPrint(1, "bad move from hash table, ply=%d\n", ply);
      }
      [[fallthrough]];
    case PHASE_GEN_CAPTURES: {
      status.phase = PHASE_GOOD_CAPTURES;
      Move* end = GenCaptures(ply, side, start);
      move_list_start[ply + 1] = end;
      status.counter = 0;
      const int count = static_cast<int>(end - start);
      for (int i = 0; i < count; i++) {
        if (table_move[ply] && start[i] == table_move[ply]) {
          sort_scratch[i] = -999999;
          start[i] = 0;
          table_move[ply] = 0;
        } else {
          sort_scratch[i] = CaptureKey(start[i], side);
          if (sort_scratch[i] >= 0) status.counter++;
        }
      }
      SortByKey(start, sort_scratch, count);
      status.cursor = start;
    }
      [[fallthrough]];
    case PHASE_GOOD_CAPTURES:
      if (status.counter) {
        Move* slot = status.cursor++;
        if (--status.counter == 0) status.phase = PHASE_KILLER_FIRST;
        return HandOut(ply, slot, PHASE_GOOD_CAPTURES);
      }
      status.phase = PHASE_KILLER_FIRST;
      [[fallthrough]];
    case PHASE_KILLER_FIRST:
      status.phase = PHASE_KILLER_SECOND;
      if (killer_first[ply] != table_move[ply] && IsMoveValid(ply, side, killer_first[ply])) {
        ply_move[ply] = killer_first[ply];
        return PHASE_KILLER_FIRST;
      }
      [[fallthrough]];
    case PHASE_KILLER_SECOND:
      status.phase = PHASE_GEN_QUIET;
      if (killer_second[ply] != table_move[ply] && IsMoveValid(ply, side, killer_second[ply])) {
        ply_move[ply] = killer_second[ply];
        return PHASE_KILLER_SECOND;
      }
      [[fallthrough]];
    case PHASE_GEN_QUIET:
      status.phase = PHASE_GEN_QUIET;
      move_list_start[ply + 1] = GenQuietMoves(ply, side, move_list_start[ply + 1]);
      [[fallthrough]];
    case PHASE_HISTORY_FIRST: {
      status.counter = 1;
      if (start == move_list_start[ply + 1]) {
        StartRemaining(ply);
        return HandOutRemaining(ply);
      }
      status.phase = PHASE_HISTORY_MORE;
      const Move tm = table_move[ply], k1 = killer_first[ply], k2 = killer_second[ply];
      for (Move* m = start; m < move_list_start[ply + 1]; m++) {
        if (*m && (*m == tm || *m == k1 || *m == k2)) *m = 0;
      }
      Move* best = BestHistorySlot(ply, side, HISTORY_PICKS, true);
      if (best) return HandOut(ply, best, PHASE_HISTORY_FIRST);
      StartRemaining(ply);
      return HandOutRemaining(ply);
    }
    case PHASE_HISTORY_MORE: {
      Move* best = BestHistorySlot(ply, side, HISTORY_PICKS - status.counter, false);
      if (best) {
        if (++status.counter > 3) StartRemaining(ply);
        return HandOut(ply, best, PHASE_HISTORY_MORE);
      }
      StartRemaining(ply);
      return HandOutRemaining(ply);
    }
    case PHASE_REMAINING: return HandOutRemaining(ply);
    case PHASE_ROOT: return SelectRootMove(side);
    default: LogPrint(0, "oops!  next_status.phase is bad! [normal %d]\n", status.phase); return 0;
  }
}

int SelectEvasion(int ply, Side side) {
  SelectStatus& status = next_status[ply];
  Move* const start = move_list_start[ply];
  switch (status.phase) {
    case PHASE_TABLE_MOVE:
      move_list_start[ply + 1] = GenEvasions(ply, side, start);
      status.phase = PHASE_EVASION_TABLE_TRIED;
      if (table_move[ply]) {
        ply_move[ply] = table_move[ply];
        // Moves in check are not tested for legality after they are made, so the
        // table move must also be one of the evasions just generated.
        if (IsMoveValid(ply, side, table_move[ply]) && InList(start, move_list_start[ply + 1], table_move[ply]))
          return PHASE_TABLE_MOVE;
        LogPrint(1, "bad move from hash table, ply=%d\n", ply);
      }
      [[fallthrough]];
    case PHASE_EVASION_TABLE_TRIED: {
      status.phase = PHASE_REMAINING;
      const int count = static_cast<int>(move_list_start[ply + 1] - start);
      for (int i = 0; i < count; i++) {
        if (table_move[ply] && start[i] == table_move[ply]) {
          sort_scratch[i] = -999999;
          start[i] = 0;
        } else {
          sort_scratch[i] = CaptureKey(start[i], side);
        }
      }
      SortByKey(start, sort_scratch, count);
      status.cursor = start;
    }
      [[fallthrough]];
    case PHASE_REMAINING: return HandOutRemaining(ply);
    default: LogPrint(0, "oops!  next_status.phase is bad! [evasion %d]\n", status.phase); return 0;
  }
}
