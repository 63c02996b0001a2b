#include "search/style.h"

#include <cstring>

#include "eval/score.h"
#include "search/alphabeta.h"
#include "search/modern_search.h"
#include "search/modern_time.h"
#include "search/modern_tunables.h"
#include "search/quiesce.h"
#include "search/search_state.h"

int search_style = STYLE_CLASSIC;

namespace {

constexpr int kClassicWindow = 300;

int ClassicRootChild(Worker& w, int alpha, int beta, Side side, int depth) {
  return depth >= PLY ? -AlphaBeta(w, -beta, -alpha, !side, depth, 2, 1) : -QSearch(w, -beta, -alpha, !side, 2);
}
int NoReduction(const Worker&, Move, int, int) { return 0; }
void NoOrdering(Worker&, bool) {}
void NoNotes(Worker&, Move, uint64_t) {}
// The classic style opens a failed side all the way.
int OpenedBound(int, int direction, int*) { return direction > 0 ? MATE + 1 : -MATE - 1; }
bool AnyMateIsFinal(int, int) { return true; }

int ModernRootChild(Worker& w, int alpha, int beta, Side side, int depth) {
  return -modern::Search(w, -beta, -alpha, !side, depth, 2, true);
}
void ModernOrdering(Worker& w, bool first) { modern::OrderRootMoves(w, !first); }
// The modern style widens a failed side step by step.
int WidenedBound(int bound, int direction, int* delta) {
  bound += direction * *delta;
  *delta += *delta * modern::kAspirationGrowthPercent / 100;
  if (bound >= MATE_BOUND) return MATE + 1;
  if (bound <= -MATE_BOUND) return -MATE - 1;
  return bound;
}
// The modern style's extensions and check evasions reach mates longer than the
// iteration's depth, and its reductions find a quiet key that leaves the
// defender in zugzwang only some iterations later: there a mate is final once
// the iteration's depth is twice its length.
bool MateAtTwiceItsLength(int value, int iteration) { return 2 * (MATE - value - 1) <= iteration; }

constexpr SearchStyle kClassic{ClassicRootChild, NoReduction,    NoOrdering, NoNotes, kClassicWindow,
                               OpenedBound,      AnyMateIsFinal, false,      false,   AllocateTime,
                               TimeUp,           TargetSpent};
constexpr SearchStyle kModern{ModernRootChild,
                              modern::RootReduction,
                              ModernOrdering,
                              modern::NoteRootNodes,
                              modern::kAspirationWindow,
                              WidenedBound,
                              MateAtTwiceItsLength,
                              true,
                              true,
                              modern::AllocateTime,
                              modern::TimeUp,
                              modern::IterationEndsSearch};

}  // namespace

const SearchStyle& StyleOf(int style) { return style == STYLE_MODERN ? kModern : kClassic; }

const char* SearchStyleName(int style) { return style == STYLE_MODERN ? "modern" : "classic"; }

// The match is exact, so "Modern" gives -1.
int SearchStyleFromName(const char* name) {
  if (!std::strcmp(name, "classic")) return STYLE_CLASSIC;
  if (!std::strcmp(name, "modern")) return STYLE_MODERN;
  return -1;
}
