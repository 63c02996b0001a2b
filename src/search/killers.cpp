#include "search/killers.h"

#include <cstdint>
#include <cstring>

#include "search/modern_correction.h"
#include "search/modern_order.h"
#include "search/search_state.h"

Move killer_first[PLY_ARRAY_SIZE];
Move killer_second[PLY_ARRAY_SIZE];
int killer_first_count[PLY_ARRAY_SIZE];
int killer_second_count[PLY_ARRAY_SIZE];
int history_score[2][4096];
uint64_t history_credits = 0;

void ClearKillersAndHistory() {
  modern::ClearOrdering();
  modern::ClearEvalCorrection();
  std::memset(history_score, 0, sizeof history_score);
  std::memset(killer_first, 0, sizeof killer_first);
  std::memset(killer_second, 0, sizeof killer_second);
  std::memset(killer_first_count, 0, sizeof killer_first_count);
  std::memset(killer_second_count, 0, sizeof killer_second_count);
}

void CreditGoodMove(Move move, int ply, int depth, Side side) {
  if (Captured(move) || Promote(move)) return;
  // Long analysis at great depths would overflow the counter; it stops at the top.
  int& history = history_score[side][move & 4095];
  const int64_t credited = static_cast<int64_t>(history) + static_cast<int64_t>(depth) * depth;
  history = credited > INT32_MAX ? INT32_MAX : static_cast<int>(credited);
  history_credits++;
  if (move == killer_first[ply]) {
    killer_first_count[ply]++;
  } else if (move == killer_second[ply]) {
    const int c = killer_second_count[ply] + 1;
    if (killer_first_count[ply] < c) {
      killer_second[ply] = killer_first[ply];
      killer_second_count[ply] = killer_first_count[ply];
      killer_first[ply] = move;
      killer_first_count[ply] = c;
    } else {
      killer_second_count[ply] = c;
    }
  } else {
    killer_second[ply] = move;
    killer_second_count[ply] = 1;
  }
}

void RecordGoodMove(int ply, int depth, Side side) { CreditGoodMove(ply_move[ply], ply, depth, side); }

void RecordGoodMoveFromLine(int ply, int depth, Side side) {
  CreditGoodMove(principal_line[ply].path[ply], ply, depth, side);
}

void AgeHistoryAndKillerCounts() {
  modern::AgeOrdering();
  for (auto& side : history_score)
    for (int& counter : side) counter >>= 8;
  std::memset(killer_first_count, 0, sizeof killer_first_count);
  std::memset(killer_second_count, 0, sizeof killer_second_count);
}

void ClearKillers() {
  std::memset(killer_first, 0, sizeof killer_first);
  std::memset(killer_second, 0, sizeof killer_second);
  std::memset(killer_first_count, 0, sizeof killer_first_count);
  std::memset(killer_second_count, 0, sizeof killer_second_count);
}
