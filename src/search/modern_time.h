// The modern style's clock: a soft limit that the iterations end at, stretched
// while the best move changes or the score falls and shrunk while the best move
// stands, and a hard limit that stops the search inside an iteration. The
// classic style keeps its own allocation (time_manager.h).
#pragma once

#include "search/limits.h"
#include "search/time_manager.h"
#include "search/worker.h"

namespace modern {

// The soft (target) and hard limits of a search of the given kind.
TimeBudget AllocateTime(const SearchLimits& limits, int search_kind, bool obvious);
// 1 when the first worker's search must stop now: the hard limit, the front end's
// clock or a fixed time per move.
int TimeUp(Worker& w, int variant);
// After an iteration that ended with value: true when the search ends there.
bool IterationEndsSearch(Worker& w, int value);

}  // namespace modern
