/*
 * Keeps scaled running means in a table indexed by side and pawn hash; updates blend a search's
 * clamped error into an entry, and reads divide the scale out again.
 */
#include "search/modern_correction.h"

#include <algorithm>
#include <cstring>

#include "search/modern_tunables.h"

namespace modern {

namespace {

template <typename WorkerRef>
inline auto& Entry(WorkerRef& w, Side side) {
  // Pawn structures whose keys agree in the masked bits share an entry.
  return w.correction.eval_correction[side][w.pos.pawn_hash_key & (kCorrectionSlots - 1)];
}

}  // namespace

void ClearEvalCorrection(Worker& w) {
  Correction& c = w.correction;
  if (!c.used) return;
  c.used = false;
  std::memset(c.eval_correction, 0, sizeof c.eval_correction);
}

int CorrectedEval(const Worker& w, int raw, Side side) {
  return raw + std::clamp(Entry(w, side) / kCorrectionGrain, -kCorrectionMax, kCorrectionMax);
}

void UpdateEvalCorrection(Worker& w, int raw, int result, Side side, int depth_plies) {
  w.correction.used = true;
  int32_t& entry = Entry(w, side);
  const int64_t target = int64_t{std::clamp(result - raw, -kCorrectionMax, kCorrectionMax)} * kCorrectionGrain;
  const int weight = std::min(depth_plies + 1, kCorrectionWeightMax);
  // The weight grows with depth up to a cap, and the 64-bit products leave room for the blend
  // before the division.
  entry = static_cast<int32_t>((entry * int64_t{kCorrectionWeightTotal - weight} + target * weight) /
                               kCorrectionWeightTotal);
}

}  // namespace modern
