#include "search/modern_time.h"

#include <algorithm>
#include <cstdint>

#include "eval/score.h"
#include "platform/output.h"
#include "platform/time_text.h"
#include "search/clocks.h"
#include "search/control.h"
#include "search/search_state.h"

namespace modern {

namespace {

// A sudden-death clock is spread as if some moves were left: many early on,
// fewer as the game goes on, so that a game's clock is spent by its end; the
// increment is mostly spent as it comes.
constexpr int kMostMovesToGo = 24;
constexpr int kLeastMovesToGo = 6;
constexpr int kMovesPerMoveToGo = 3;  // one move to go less every three moves played
int MovesToGo(int move_number) {
  return std::clamp(kMostMovesToGo - move_number / kMovesPerMoveToGo, kLeastMovesToGo, kMostMovesToGo);
}
constexpr int kIncrementPercent = 80;
constexpr int kReserve = 10;
// The hard limit: this many soft limits, and never more than this share of the clock.
constexpr int kHardTimesSoft = 5;
constexpr int kHardClockPercent = 40;
// Stretch and shrink of the soft limit, in percent: by the iterations the best
// move has stood (none to many), and for a falling score.
constexpr int kUnstablePercent = 130;
constexpr int kStablePercent = 55;
constexpr int kStableStepPercent = 10;
constexpr int kMostDropPercent = 170;  // a fall of a pawn or more

int64_t ClampTime(int64_t value, int64_t low, int64_t high) {
  return std::clamp(value, low, std::max(low, high));
}

}  // namespace

TimeBudget AllocateTime(const SearchLimits& limits, int search_kind, bool) {
  const ClockState& clock = limits.clock;
  if (limits.move_time) {
    if (search_kind != SEARCH_PONDER_MOVE)
      LogPrint(1, "              time limit %s\n", FormatTime(static_cast<uint32_t>(limits.move_time)));
    return TimeBudget{limits.move_time, limits.move_time};
  }
  // What may be spent: the clock less the operator's time and a tenth of a
  // second (a quarter of a shorter clock) kept for the move's way to the front end.
  const int64_t own = std::max(clock.own - operator_time, 0);
  const int64_t usable = std::max<int64_t>(1, own - std::min<int64_t>(kReserve, own / 4));
  const int64_t moves =
      clock.sudden_death_mode == 1 ? MovesToGo(limits.move_number) : std::max(clock.moves_to_control, 1) + 2;
  int64_t soft = usable / moves + static_cast<int64_t>(clock.increment) * kIncrementPercent / 100;
  if (time_usage != 0) soft = soft * (100 + static_cast<int64_t>(time_usage)) / 100;
  const int64_t hard =
      ClampTime(std::min<int64_t>(soft * kHardTimesSoft, usable * kHardClockPercent / 100), 1, usable - 1);
  soft = ClampTime(soft, 1, hard);
  if (search_kind == SEARCH_PONDER_MOVE || search_kind == SEARCH_BOOK) {
    // The short searches that pick a move to ponder, or a book move.
    soft = std::max<int64_t>(1, soft / 30);
    return TimeBudget{static_cast<int>(soft), static_cast<int>(3 * soft)};
  }
  LogPrint(1, "              time limit %s\n", FormatTime(static_cast<uint32_t>(soft)));
  return TimeBudget{static_cast<int>(soft), static_cast<int>(hard)};
}

int TimeUp(Worker& w, int variant) {
  SearchControl& control = *w.control;
  const SearchLimits& limits = *w.limits;
  KeepChecksClose(w, variant);
  if (w.current_iteration <= 2) return 0;
  const int elapsed = static_cast<int>(SearchElapsed());
  ReportProgress(w, elapsed);
  if (control.no_clock || limits.analysis) return 0;
  const bool front_end_move = control.own_move && control.clock.front_end;
  if (front_end_move && elapsed >= FrontEndDeadline(control.clock.own)) return 1;
  if (limits.depth != 0 && !front_end_move) return 0;
  if (limits.move_time != 0) return elapsed >= limits.move_time;
  return elapsed >= control.hard_time_limit;
}

bool IterationEndsSearch(Worker& w, int value) {
  ClockNotes& notes = w.clock_notes;
  const Move best = w.principal_line[1].line_end >= 1 ? w.principal_line[1].path[1] : 0;
  if (notes.iterations == 0 || best != notes.best) notes.stable = 0;
  else notes.stable++;
  const int drop = notes.iterations == 0 ? 0 : notes.previous_value - value;
  notes.best = best;
  notes.previous_value = value;
  notes.iterations++;
  const int elapsed = static_cast<int>(SearchElapsed());
  if (w.limits->move_time != 0) return elapsed >= w.limits->move_time;
  const int stability = std::max(kStablePercent, kUnstablePercent - kStableStepPercent * notes.stable);
  // A fall of a pawn (1000) stretches the limit the most; mates count as a pawn.
  const int fall = std::clamp(drop, 0, 1000);
  const int falling = 100 + (kMostDropPercent - 100) * fall / 1000;
  const int64_t limit = static_cast<int64_t>(w.control->target_time) * stability / 100 * falling / 100;
  return elapsed >= std::min<int64_t>(limit, w.control->hard_time_limit);
}

}  // namespace modern
