#include "search/modern_order.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "board/evasions.h"
#include "board/exchange.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/modern_tunables.h"
#include "search/search_state.h"
#include "search/select.h"

namespace modern {

namespace {

constexpr int kSelectedQuiets = 2;
// A quiet key sums three 16-bit entries, so it stays within about 98,000 of zero, far inside these
// bases of about 268 million. Evasions sorted in one list therefore run good captures, quiet
// moves, bad captures.
constexpr int kGoodCaptureBase = 1 << 28;
constexpr int kBadCaptureBase = -(1 << 28);

inline int& KeyOf(Worker& w, const Move* slot) { return w.modern.keys[slot - w.move_buffer]; }

inline int PieceIndex(Side side, Move move) { return side * 8 + Piece(move); }

// Most valuable victim first, then the least valuable attacker.
int CaptureOrder(Move move) {
  static constexpr int kAttackerRank[8] = {0, 1, 2, 6, 0, 3, 4, 5};
  // A victim worth 300 gives 48; an attacker of rank 1 leaves 47 and one of rank 5 leaves 43. The
  // rank takes off at most 6, so it decides only between victims of nearly equal value.
  return 16 * (PieceValue(Captured(move)) + PieceValue(Promote(move))) / 100 - kAttackerRank[Piece(move)];
}

// The capture's own history: at its extremes it outweighs a pawn of victim value.
inline int16_t& CaptureHistoryOf(Worker& w, Move move, Side side) {
  return w.modern.capture_history[side][Piece(move)][To(move)][Captured(move)];
}

// The nonzero slot of [begin, end) with the greatest key, or nullptr.
Move* BestSlot(Worker& w, Move* begin, Move* end) {
  Move* best = nullptr;
  for (Move* m = begin; m < end; m++) {
    if (*m && (!best || KeyOf(w, m) > KeyOf(w, best))) best = m;
  }
  return best;
}

// Sorts [begin, end) with their keys through the selector's stable sort.
inline void SortByKeys(Worker& w, Move* begin, Move* end) {
  SortByKey(begin, &KeyOf(w, begin), static_cast<int>(end - begin));
}

// The next nonzero slot from the cursor, or nullptr at the end.
Move* NextSlot(Move*& cursor, Move* end) {
  while (cursor < end) {
    Move* slot = cursor++;
    if (*slot) return slot;
  }
  return nullptr;
}

Move Take(Move* slot) {
  const Move move = *slot;
  *slot = 0;
  return move;
}

void Gravity(int16_t& entry, int bonus) {
  // The last term pulls the entry back towards zero in proportion to its size, so repeated bonuses
  // gain less and less. With bonus 64 an entry of 8000 becomes 8000 + 2048 - 1000 = 9048; with -64
  // it becomes 4952. The clamp comes before the cast to 16 bits.
  const int value = entry + 32 * bonus - entry * std::abs(bonus) / 512;
  entry = static_cast<int16_t>(value > kHistoryMax ? kHistoryMax : value < -kHistoryMax ? -kHistoryMax : value);
}

// What a cut-off at a node of depth_plies is worth to the histories.
inline int HistoryBonus(int depth_plies) { return std::min(depth_plies * depth_plies, kHistoryBonusCap); }

// The continuation entries of move after the moves made one and two plies back.
template <typename WorkerRef>
auto* Continuation(WorkerRef& w, int back, Move move, Side side, int ply) {
  using Entry = decltype(&w.modern.continuation_history[0][0][0][0][0]);
  if (ply - 1 - back < 1) return Entry{nullptr};
  const Move previous = w.ply_move[ply - 1 - back];
  if (!previous) return Entry{nullptr};  // a null move
  const Side previous_side = back == 0 ? !side : side;
  return &w.modern.continuation_history[back][PieceIndex(previous_side, previous)][To(previous)]
                                       [PieceIndex(side, move)][To(move)];
}

// A capture or promotion that does not lose material. Taking a man worth at
// least the taker cannot lose, so only the others need the exchange evaluation
// (and en-passant captures, which it scores as it always has).
bool GoodCapture(const Worker& w, Move move, Side side) {
  if (PieceValue(Captured(move)) >= PieceValue(Piece(move)) && w.pos.board[To(move)]) return true;
  return CaptureKey(w.pos, move, side) >= 0;
}

// A capture's sort key: the good ones before every quiet move, the others after.
int CapturePickKey(Worker& w, Move move, Side side) {
  return (GoodCapture(w, move, side) ? kGoodCaptureBase : kBadCaptureBase) +
         kCaptureOrderWeight * CaptureOrder(move) + CaptureHistoryOf(w, move, side) / kCaptureHistoryDivisor;
}

bool Usable(const Worker& w, const Picker& p, Move move, int ply, Side side) {
  return move && move != p.table && !IsNoisy(move) && IsMoveValid(w.pos, ply, side, move);
}

}  // namespace

void ClearOrdering(Worker& w) {
  Ordering& o = w.modern;
  if (!o.used) return;
  o.used = false;
  std::memset(o.butterfly_history, 0, sizeof o.butterfly_history);
  std::memset(o.continuation_history, 0, sizeof o.continuation_history);
  std::memset(o.killer_moves, 0, sizeof o.killer_moves);
  std::memset(o.counter_moves, 0, sizeof o.counter_moves);
  std::memset(o.capture_history, 0, sizeof o.capture_history);
}

int QuietHistory(const Worker& w, Move move, Side side, int ply) {
  int score = w.modern.butterfly_history[side][move & 4095];
  for (int back = 0; back < 2; back++) {
    if (const int16_t* c = Continuation(w, back, move, side, ply)) score += *c;
  }
  return score;
}

int ContinuationScore(const Worker& w, int back, Move move, Side side, int ply) {
  const int16_t* c = Continuation(w, back, move, side, ply);
  return c ? *c : 0;
}

void UpdateQuietHistories(Worker& w, Move best, const Move* tried, int tried_count, Side side, int ply,
                          int depth_plies) {
  Ordering& o = w.modern;
  o.used = true;
  const int bonus = HistoryBonus(depth_plies);
  auto credit = [&](Move move, int b) {
    Gravity(o.butterfly_history[side][move & 4095], b);
    for (int back = 0; back < 2; back++) {
      if (int16_t* c = Continuation(w, back, move, side, ply)) Gravity(*c, b);
    }
  };
  credit(best, bonus);
  for (int i = 0; i < tried_count; i++) {
    if (tried[i] != best) credit(tried[i], -bonus);
  }
  Move* killers = o.killer_moves[ply];
  if (killers[0] != best) {
    killers[1] = killers[0];
    killers[0] = best;
  }
  const Move previous = w.ply_move[ply - 1];
  if (ply >= 2 && previous) o.counter_moves[PieceIndex(!side, previous)][To(previous)] = best;
}

void UpdateCaptureHistory(Worker& w, Move best, const Move* tried, int tried_count, Side side,
                          int depth_plies) {
  w.modern.used = true;
  const int bonus = HistoryBonus(depth_plies);
  if (best) Gravity(CaptureHistoryOf(w, best, side), bonus);
  for (int i = 0; i < tried_count; i++) {
    if (tried[i] != best) Gravity(CaptureHistoryOf(w, tried[i], side), -bonus);
  }
}

void StartPicker(Worker& w, Picker& p, int ply, Side side, Move table, bool in_check, bool captures_only) {
  Ordering& o = w.modern;
  o.used = true;
  p.stage = STAGE_TABLE;
  p.in_check = in_check;
  p.captures_only = captures_only;
  p.table = table;
  p.killer1 = o.killer_moves[ply][0];
  p.killer2 = o.killer_moves[ply][1];
  const Move previous = ply >= 2 ? w.ply_move[ply - 1] : 0;
  p.counter = previous ? o.counter_moves[PieceIndex(!side, previous)][To(previous)] : 0;
  w.move_list_start[ply + 1] = w.move_list_start[ply];
  p.captures_end = p.end = w.move_list_start[ply];
}

Move NextMove(Worker& w, Picker& p, int ply, Side side, int* stage_out) {
  Move* const start = w.move_list_start[ply];
  switch (p.stage) {
    case STAGE_TABLE:
      if (p.in_check) {
        // Every evasion at once; the table move is keyed first among them.
        p.end = GenEvasions(w.pos, ply, side, start);
        w.move_list_start[ply + 1] = p.end;
        for (Move* m = start; m < p.end; m++) {
          const Move move = *m;
          int key;
          if (move == p.table) key = 1 << 30;
          else if (IsNoisy(move)) key = CapturePickKey(w, move, side);
          else key = QuietHistory(w, move, side, ply);
          KeyOf(w, m) = key;
        }
        SortByKeys(w, start, p.end);
        p.cursor = start;
        p.stage = STAGE_EVASIONS;
        return NextMove(w, p, ply, side, stage_out);
      }
      p.stage = STAGE_GEN_CAPTURES;
      if (p.table && (!p.captures_only || IsNoisy(p.table)) && IsMoveValid(w.pos, ply, side, p.table)) {
        *stage_out = STAGE_TABLE;
        return p.table;
      }
      [[fallthrough]];
    case STAGE_GEN_CAPTURES:
      p.captures_end = p.end = GenCaptures(w.pos, ply, side, start);
      w.move_list_start[ply + 1] = p.end;
      for (Move* m = start; m < p.end; m++) {
        if (*m == p.table) {
          *m = 0;
          continue;
        }
        KeyOf(w, m) = CapturePickKey(w, *m, side);
      }
      p.stage = STAGE_GOOD_CAPTURES;
      [[fallthrough]];
    case STAGE_GOOD_CAPTURES: {
      Move* best = BestSlot(w, start, p.captures_end);
      if (best && KeyOf(w, best) >= kGoodCaptureBase / 2) {
        *stage_out = STAGE_GOOD_CAPTURES;
        return Take(best);
      }
      // The capture search tries no exchange that loses material.
      if (p.captures_only) {
        p.stage = STAGE_DONE;
        return 0;
      }
      p.stage = STAGE_KILLER_1;
    }
      [[fallthrough]];
    case STAGE_KILLER_1:
      p.stage = STAGE_KILLER_2;
      if (Usable(w, p, p.killer1, ply, side)) {
        *stage_out = STAGE_KILLER_1;
        return p.killer1;
      }
      [[fallthrough]];
    case STAGE_KILLER_2:
      p.stage = STAGE_COUNTER;
      if (p.killer2 != p.killer1 && Usable(w, p, p.killer2, ply, side)) {
        *stage_out = STAGE_KILLER_2;
        return p.killer2;
      }
      [[fallthrough]];
    case STAGE_COUNTER:
      p.stage = STAGE_GEN_QUIETS;
      if (p.counter != p.killer1 && p.counter != p.killer2 && Usable(w, p, p.counter, ply, side)) {
        *stage_out = STAGE_COUNTER;
        return p.counter;
      }
      [[fallthrough]];
    case STAGE_GEN_QUIETS:
      p.stage = STAGE_QUIETS;
      p.end = GenQuietMoves(w.pos, ply, side, p.captures_end);
      w.move_list_start[ply + 1] = p.end;
      for (Move* m = p.captures_end; m < p.end; m++) {
        const Move move = *m;
        if (move == p.table || move == p.killer1 || move == p.killer2 || move == p.counter) {
          *m = 0;
          KeyOf(w, m) = kBadCaptureBase;
          continue;
        }
        // Under-promotions come last among the quiet moves.
        KeyOf(w, m) = Promote(move) ? kBadCaptureBase : QuietHistory(w, move, side, ply);
      }
      p.cursor = p.captures_end;
      p.quiet_picks = 0;
      [[fallthrough]];
    case STAGE_QUIETS: {
      // The first few are selected one at a time, since late-move pruning often
      // stops the loop there; the rest are sorted once. Selection takes the
      // earliest of equal keys and sorting is stable, so the order is the same
      // as one sort of them all.
      Move move = 0;
      if (p.quiet_picks < kSelectedQuiets) {
        if (Move* best = BestSlot(w, p.cursor, p.end)) move = Take(best);
        if (++p.quiet_picks == kSelectedQuiets) SortByKeys(w, p.cursor, p.end);
      } else if (Move* next = NextSlot(p.cursor, p.end)) {
        move = Take(next);
      }
      if (move) {
        *stage_out = STAGE_QUIETS;
        return move;
      }
    }
      p.stage = STAGE_BAD_CAPTURES;
      [[fallthrough]];
    case STAGE_BAD_CAPTURES:
      if (Move* best = BestSlot(w, start, p.captures_end)) {
        *stage_out = STAGE_BAD_CAPTURES;
        return Take(best);
      }
      p.stage = STAGE_DONE;
      return 0;
    case STAGE_EVASIONS:
      if (Move* best = NextSlot(p.cursor, p.end)) {
        *stage_out = IsNoisy(*best) ? STAGE_GOOD_CAPTURES : STAGE_QUIETS;
        return Take(best);
      }
      p.stage = STAGE_DONE;
      return 0;
    default: return 0;
  }
}

}  // namespace modern
