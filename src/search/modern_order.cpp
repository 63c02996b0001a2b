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

int16_t butterfly_history[2][4096];
int16_t continuation_history[2][16][64][16][64];
Move killer_moves[PLY_ARRAY_SIZE][2];
Move counter_moves[16][64];
int16_t capture_history[2][8][64][8];

namespace {

// Sort keys of the picker, indexed by the slot's place in move_buffer: the plies'
// lists never overlap, so every ply keeps its keys while its children search.
int keys[MOVE_BUFFER_SIZE];

constexpr int kSelectedQuiets = 2;
constexpr int kGoodCaptureBase = 1 << 28;
constexpr int kBadCaptureBase = -(1 << 28);

inline int& KeyOf(const Move* slot) { return keys[slot - move_buffer]; }

// Whether the modern search has used the tables since they were last cleared
// (its picker and its updates set this): until it has they hold only zeros, and
// clearing or halving them changes nothing.
bool ordering_used = false;

inline int PieceIndex(Side side, Move move) { return side * 8 + Piece(move); }

// Most valuable victim first, then the least valuable attacker.
int CaptureOrder(Move move) {
  static constexpr int kAttackerRank[8] = {0, 1, 2, 6, 0, 3, 4, 5};
  return 16 * (PieceValue(Captured(move)) + PieceValue(Promote(move))) / 100 - kAttackerRank[Piece(move)];
}

// The capture's own history: at its extremes it outweighs a pawn of victim value.
inline int16_t& CaptureHistoryOf(Move move, Side side) {
  return capture_history[side][Piece(move)][To(move)][Captured(move)];
}

// The nonzero slot of [begin, end) with the greatest key, or nullptr.
Move* BestSlot(Move* begin, Move* end) {
  Move* best = nullptr;
  for (Move* m = begin; m < end; m++) {
    if (*m && (!best || KeyOf(m) > KeyOf(best))) best = m;
  }
  return best;
}

// Sorts [begin, end) with their keys through the selector's stable sort.
inline void SortByKeys(Move* begin, Move* end) {
  SortByKey(begin, &KeyOf(begin), static_cast<int>(end - begin));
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
  const int value = entry + 32 * bonus - entry * std::abs(bonus) / 512;
  entry = static_cast<int16_t>(value > kHistoryMax ? kHistoryMax : value < -kHistoryMax ? -kHistoryMax : value);
}

// What a cut-off at a node of depth_plies is worth to the histories.
inline int HistoryBonus(int depth_plies) { return std::min(depth_plies * depth_plies, kHistoryBonusCap); }

// The continuation entries of move after the moves made one and two plies back.
int16_t* Continuation(int back, Move move, Side side, int ply) {
  if (ply - 1 - back < 1) return nullptr;
  const Move previous = ply_move[ply - 1 - back];
  if (!previous) return nullptr;  // a null move
  const Side previous_side = back == 0 ? !side : side;
  return &continuation_history[back][PieceIndex(previous_side, previous)][To(previous)][PieceIndex(side, move)]
                              [To(move)];
}

// A capture or promotion that does not lose material. Taking a man worth at
// least the taker cannot lose, so only the others need the exchange evaluation
// (and en-passant captures, which it scores as it always has).
bool GoodCapture(Move move, Side side) {
  if (PieceValue(Captured(move)) >= PieceValue(Piece(move)) && BoardState.board[To(move)]) return true;
  return CaptureKey(move, side) >= 0;
}

// A capture's sort key: the good ones before every quiet move, the others after.
int CapturePickKey(Move move, Side side) {
  return (GoodCapture(move, side) ? kGoodCaptureBase : kBadCaptureBase) +
         kCaptureOrderWeight * CaptureOrder(move) + CaptureHistoryOf(move, side) / kCaptureHistoryDivisor;
}

// Halves every counter of a history table of the given size in bytes.
void HalveEach(int16_t* table, size_t bytes) {
  for (size_t i = 0; i < bytes / sizeof *table; i++) table[i] = static_cast<int16_t>(table[i] / 2);
}

bool Usable(const Picker& p, Move move, int ply, Side side) {
  return move && move != p.table && !IsNoisy(move) && IsMoveValid(ply, side, move);
}

}  // namespace

void ClearOrdering() {
  if (!ordering_used) return;
  ordering_used = false;
  std::memset(butterfly_history, 0, sizeof butterfly_history);
  std::memset(continuation_history, 0, sizeof continuation_history);
  std::memset(killer_moves, 0, sizeof killer_moves);
  std::memset(counter_moves, 0, sizeof counter_moves);
  std::memset(capture_history, 0, sizeof capture_history);
}

void AgeOrdering() {
  if (!ordering_used) return;
  HalveEach(&butterfly_history[0][0], sizeof butterfly_history);
  HalveEach(&continuation_history[0][0][0][0][0], sizeof continuation_history);
  HalveEach(&capture_history[0][0][0][0], sizeof capture_history);
}

int QuietHistory(Move move, Side side, int ply) {
  int score = butterfly_history[side][move & 4095];
  for (int back = 0; back < 2; back++) {
    if (const int16_t* c = Continuation(back, move, side, ply)) score += *c;
  }
  return score;
}

int ContinuationScore(int back, Move move, Side side, int ply) {
  const int16_t* c = Continuation(back, move, side, ply);
  return c ? *c : 0;
}

void UpdateQuietHistories(Move best, const Move* tried, int tried_count, Side side, int ply, int depth_plies) {
  ordering_used = true;
  const int bonus = HistoryBonus(depth_plies);
  auto credit = [&](Move move, int b) {
    Gravity(butterfly_history[side][move & 4095], b);
    for (int back = 0; back < 2; back++) {
      if (int16_t* c = Continuation(back, move, side, ply)) Gravity(*c, b);
    }
  };
  credit(best, bonus);
  for (int i = 0; i < tried_count; i++) {
    if (tried[i] != best) credit(tried[i], -bonus);
  }
  Move* killers = killer_moves[ply];
  if (killers[0] != best) {
    killers[1] = killers[0];
    killers[0] = best;
  }
  const Move previous = ply_move[ply - 1];
  if (ply >= 2 && previous) counter_moves[PieceIndex(!side, previous)][To(previous)] = best;
}

void UpdateCaptureHistory(Move best, const Move* tried, int tried_count, Side side, int depth_plies) {
  ordering_used = true;
  const int bonus = HistoryBonus(depth_plies);
  if (best) Gravity(CaptureHistoryOf(best, side), bonus);
  for (int i = 0; i < tried_count; i++) {
    if (tried[i] != best) Gravity(CaptureHistoryOf(tried[i], side), -bonus);
  }
}

void StartPicker(Picker& p, int ply, Side side, Move table, bool in_check, bool captures_only) {
  ordering_used = true;
  p.stage = STAGE_TABLE;
  p.in_check = in_check;
  p.captures_only = captures_only;
  p.table = table;
  p.killer1 = killer_moves[ply][0];
  p.killer2 = killer_moves[ply][1];
  const Move previous = ply >= 2 ? ply_move[ply - 1] : 0;
  p.counter = previous ? counter_moves[PieceIndex(!side, previous)][To(previous)] : 0;
  move_list_start[ply + 1] = move_list_start[ply];
  p.captures_end = p.end = move_list_start[ply];
}

Move NextMove(Picker& p, int ply, Side side, int* stage_out) {
  Move* const start = move_list_start[ply];
  switch (p.stage) {
    case STAGE_TABLE:
      if (p.in_check) {
        // Every evasion at once; the table move is keyed first among them.
        p.end = GenEvasions(ply, side, start);
        move_list_start[ply + 1] = p.end;
        for (Move* m = start; m < p.end; m++) {
          const Move move = *m;
          int key;
          if (move == p.table) key = 1 << 30;
          else if (IsNoisy(move)) key = CapturePickKey(move, side);
          else key = QuietHistory(move, side, ply);
          KeyOf(m) = key;
        }
        SortByKeys(start, p.end);
        p.cursor = start;
        p.stage = STAGE_EVASIONS;
        return NextMove(p, ply, side, stage_out);
      }
      p.stage = STAGE_GEN_CAPTURES;
      if (p.table && (!p.captures_only || IsNoisy(p.table)) && IsMoveValid(ply, side, p.table)) {
        *stage_out = STAGE_TABLE;
        return p.table;
      }
      [[fallthrough]];
    case STAGE_GEN_CAPTURES:
      p.captures_end = p.end = GenCaptures(ply, side, start);
      move_list_start[ply + 1] = p.end;
      for (Move* m = start; m < p.end; m++) {
        if (*m == p.table) {
          *m = 0;
          continue;
        }
        KeyOf(m) = CapturePickKey(*m, side);
      }
      p.stage = STAGE_GOOD_CAPTURES;
      [[fallthrough]];
    case STAGE_GOOD_CAPTURES: {
      Move* best = BestSlot(start, p.captures_end);
      if (best && KeyOf(best) >= kGoodCaptureBase / 2) {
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
      if (Usable(p, p.killer1, ply, side)) {
        *stage_out = STAGE_KILLER_1;
        return p.killer1;
      }
      [[fallthrough]];
    case STAGE_KILLER_2:
      p.stage = STAGE_COUNTER;
      if (p.killer2 != p.killer1 && Usable(p, p.killer2, ply, side)) {
        *stage_out = STAGE_KILLER_2;
        return p.killer2;
      }
      [[fallthrough]];
    case STAGE_COUNTER:
      p.stage = STAGE_GEN_QUIETS;
      if (p.counter != p.killer1 && p.counter != p.killer2 && Usable(p, p.counter, ply, side)) {
        *stage_out = STAGE_COUNTER;
        return p.counter;
      }
      [[fallthrough]];
    case STAGE_GEN_QUIETS:
      p.stage = STAGE_QUIETS;
      p.end = GenQuietMoves(ply, side, p.captures_end);
      move_list_start[ply + 1] = p.end;
      for (Move* m = p.captures_end; m < p.end; m++) {
        const Move move = *m;
        if (move == p.table || move == p.killer1 || move == p.killer2 || move == p.counter) {
          *m = 0;
          KeyOf(m) = kBadCaptureBase;
          continue;
        }
        // Under-promotions come last among the quiet moves.
        KeyOf(m) = Promote(move) ? kBadCaptureBase : QuietHistory(move, side, ply);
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
        if (Move* best = BestSlot(p.cursor, p.end)) move = Take(best);
        if (++p.quiet_picks == kSelectedQuiets) SortByKeys(p.cursor, p.end);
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
      if (Move* best = BestSlot(start, p.captures_end)) {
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
