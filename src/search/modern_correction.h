// Correction of the static value in the modern search style. The evaluation
// misjudges some pawn structures the same way time after time; the searches
// below a node show by how much, so a running mean of (search result - static
// value) per side and pawn structure is added to the static value that the
// pruning rules and the capture search's stand pat read. The evaluation itself
// is left as it is.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/worker.h"

namespace modern {

// Forgets every correction of the worker (a new game).
void ClearEvalCorrection(Worker& w);

// raw plus the correction of the side's current pawn structure.
int CorrectedEval(const Worker& w, int raw, Side side);

// A search of depth_plies found result where the static value said raw.
void UpdateEvalCorrection(Worker& w, int raw, int result, Side side, int depth_plies);

}  // namespace modern
