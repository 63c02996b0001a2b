// Correction of the static value in the modern search style. The evaluation
// misjudges some pawn structures the same way time after time; the searches
// below a node show by how much, so a running mean of (search result - static
// value) per side and pawn structure is added to the static value that the
// pruning rules and the capture search's stand pat read. The evaluation itself
// is left as it is.
#pragma once

#include <cstdint>

#include "board/types.h"

namespace modern {

constexpr int kCorrectionSlots = 16384;
extern int32_t eval_correction[2][kCorrectionSlots];  // [side][pawn key], in 1/256 unit

// Forgets every correction (a new game).
void ClearEvalCorrection();

// raw plus the correction of the side's current pawn structure.
int CorrectedEval(int raw, Side side);

// A search of depth_plies found result where the static value said raw.
void UpdateEvalCorrection(int raw, int result, Side side, int depth_plies);

}  // namespace modern
