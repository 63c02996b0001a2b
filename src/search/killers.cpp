/*
 * Scores quiet moves in a worker's classic tables: a counter per side and low twelve move bits,
 * and two killers per ply ordered by credit counts. Both recording functions just pick the move
 * and pass it to CreditGoodMove. Ageing keeps the killer moves but drops their counts, while
 * clearing drops both.
 */
#include "search/killers.h"

#include <cstdint>
#include <cstring>

#include "search/modern_correction.h"
#include "search/modern_order.h"

void ClearKillersAndHistory(Worker& w) {
  modern::ClearOrdering(w);
  modern::ClearEvalCorrection(w);
  ClassicOrdering& c = w.classic;
  std::memset(c.history_score, 0, sizeof c.history_score);
  std::memset(c.killer_first, 0, sizeof c.killer_first);
  std::memset(c.killer_second, 0, sizeof c.killer_second);
  std::memset(c.killer_first_count, 0, sizeof c.killer_first_count);
  std::memset(c.killer_second_count, 0, sizeof c.killer_second_count);
}

void CreditGoodMove(Worker& w, Move move, int ply, int depth, Side side) {
  if (Captured(move) || Promote(move)) return;
  ClassicOrdering& c = w.classic;
  // Long analysis at great depths would overflow the counter; it stops at the top.
  int& history = c.history_score[side][move & 4095];
  // Summed in 64 bits so that the comparison sees the true total; depth 12 adds 144.
  const int64_t credited = static_cast<int64_t>(history) + static_cast<int64_t>(depth) * depth;
  history = credited > INT32_MAX ? INT32_MAX : static_cast<int>(credited);
  c.history_credits++;
  if (move == c.killer_first[ply]) {
    c.killer_first_count[ply]++;
  } else if (move == c.killer_second[ply]) {
    const int count = c.killer_second_count[ply] + 1;
    // The two swap on a strictly higher count: at 3 and 3, another credit makes the second 4 and
    // it moves up.
    if (c.killer_first_count[ply] < count) {
      c.killer_second[ply] = c.killer_first[ply];
      c.killer_second_count[ply] = c.killer_first_count[ply];
      c.killer_first[ply] = move;
      c.killer_first_count[ply] = count;
    } else {
      c.killer_second_count[ply] = count;
    }
  } else {
    // The second slot gives way whatever its count, so a newcomer does not displace the first
    // killer directly.
    c.killer_second[ply] = move;
    c.killer_second_count[ply] = 1;
  }
}

void RecordGoodMove(Worker& w, int ply, int depth, Side side) {
  CreditGoodMove(w, w.ply_move[ply], ply, depth, side);
}

void RecordGoodMoveFromLine(Worker& w, int ply, int depth, Side side) {
  CreditGoodMove(w, w.principal_line[ply].path[ply], ply, depth, side);
}

void AgeHistoryAndKillerCounts(Worker& w) {
  ClassicOrdering& c = w.classic;
  for (auto& side : c.history_score)
    for (int& counter : side) counter >>= 8;
  // With both counts at zero, the next credit to the second killer promotes it, 1 against 0.
  std::memset(c.killer_first_count, 0, sizeof c.killer_first_count);
  std::memset(c.killer_second_count, 0, sizeof c.killer_second_count);
}

void ClearKillers(Worker& w) {
  ClassicOrdering& c = w.classic;
  std::memset(c.killer_first, 0, sizeof c.killer_first);
  std::memset(c.killer_second, 0, sizeof c.killer_second);
  std::memset(c.killer_first_count, 0, sizeof c.killer_first_count);
  std::memset(c.killer_second_count, 0, sizeof c.killer_second_count);
}
