#include "search/modern_correction.h"

#include <algorithm>
#include <cstring>

#include "board/position.h"
#include "search/modern_tunables.h"

namespace modern {

int32_t eval_correction[2][kCorrectionSlots];

namespace {

// Whether any entry may be nonzero, so that clearing an unused table is free.
bool correction_used = false;

inline int32_t& Entry(Side side) {
  return eval_correction[side][BoardState.pawn_hash_key & (kCorrectionSlots - 1)];
}

}  // namespace

void ClearEvalCorrection() {
  if (!correction_used) return;
  correction_used = false;
  std::memset(eval_correction, 0, sizeof eval_correction);
}

int CorrectedEval(int raw, Side side) {
  return raw + std::clamp(Entry(side) / kCorrectionGrain, -kCorrectionMax, kCorrectionMax);
}

void UpdateEvalCorrection(int raw, int result, Side side, int depth_plies) {
  correction_used = true;
  int32_t& entry = Entry(side);
  const int64_t target = int64_t{std::clamp(result - raw, -kCorrectionMax, kCorrectionMax)} * kCorrectionGrain;
  const int weight = std::min(depth_plies + 1, kCorrectionWeightMax);
  entry = static_cast<int32_t>((entry * int64_t{kCorrectionWeightTotal - weight} + target * weight) /
                               kCorrectionWeightTotal);
}

}  // namespace modern
