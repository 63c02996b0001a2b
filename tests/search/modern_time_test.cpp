// The modern style's clock: its soft and hard limits, and the end of its
// iterations by the best move's stability and the score's fall.
#include <gtest/gtest.h>

#include <memory>

#include "platform/clock.h"
#include "search/clocks.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/modern_time.h"
#include "search/worker.h"

namespace {

SearchLimits SuddenDeath(int own, int increment, int move_number) {
  SearchLimits limits;
  limits.clock.own = own;
  limits.clock.opponent = own;
  limits.clock.increment = increment;
  limits.clock.sudden_death_mode = 1;
  limits.clock.front_end = true;
  limits.move_number = move_number;
  return limits;
}

// The limits for clocks from a long game down to its last tenths: the soft limit
// grows as the game goes on, and neither ever spends the whole clock.
TEST(ModernClock, LimitsStayInsideTheClockAndGrowAsTheGameGoesOn) {
  struct Case {
    int own, increment, move_number;
    int soft, hard;  // hundredths
  } cases[] = {
      {1000, 10, 1, 49, 245},       // 10 s + 0.1 s at the start: 990/24 + 8
      {1000, 10, 60, 173, 396},     // the same clock later: six moves to go
      {100, 10, 60, 23, 36},        // a second left: a tenth kept back
      {8, 10, 60, 2, 2},            // nearly out: the reserve and the hard share bound both
      {60000, 60, 5, 2656, 13280},  // a minute + 0.6 s: 59990/23 + 48
  };
  for (const Case& c : cases) {
    const TimeBudget b =
        modern::AllocateTime(SuddenDeath(c.own, c.increment, c.move_number), SEARCH_NORMAL, false);
    EXPECT_EQ(b.target, c.soft) << c.own << " " << c.move_number;
    EXPECT_EQ(b.hard_limit, c.hard) << c.own << " " << c.move_number;
    EXPECT_LE(b.target, b.hard_limit);
    EXPECT_LT(b.hard_limit, c.own);
  }
  // Repeating controls: the moves left to the control share the clock; the last
  // move before it may take a third.
  SearchLimits periods = SuddenDeath(60000, 0, 30);
  periods.clock.sudden_death_mode = 0;
  periods.clock.moves_to_control = 10;
  EXPECT_EQ(modern::AllocateTime(periods, SEARCH_NORMAL, false).target, (60000 - 10) / 12);
  periods.clock.moves_to_control = 1;
  EXPECT_EQ(modern::AllocateTime(periods, SEARCH_NORMAL, false).target, (60000 - 10) / 3);
  // A fixed time per move is both limits.
  periods.move_time = 300;
  const TimeBudget fixed = modern::AllocateTime(periods, SEARCH_NORMAL, false);
  EXPECT_EQ(fixed.target, 300);
  EXPECT_EQ(fixed.hard_limit, 300);
}

// After each iteration: a best move that stands shrinks the soft limit, a new one
// or a falling score stretches it, and the hard limit always ends the search.
TEST(ModernClock, IterationsEndByStabilityAndTheScoresFall) {
  auto w = std::make_unique<Worker>();
  SearchLimits limits;
  SearchControl& control = search_control;
  w->limits = &limits;
  w->control = &control;
  control.target_time = 100;
  control.hard_time_limit = 400;
  auto at = [&](int elapsed, Move best, int value) {
    control.start_time = ClockNow(use_elapsed_time) - elapsed;
    w->principal_line[1].line_end = 1;
    w->principal_line[1].path[1] = best;
    return modern::IterationEndsSearch(*w, value);
  };
  const Move a = 100, b = 200;
  w->clock_notes = modern::ClockNotes{};
  EXPECT_FALSE(at(120, a, 0));  // a first best move: 130 % of the target
  EXPECT_TRUE(at(131, a, 0));   // standing once: 120 %
  w->clock_notes = modern::ClockNotes{};
  for (int i = 0; i < 8; i++) at(10, a, 0);
  EXPECT_TRUE(at(56, a, 0));        // long stable: 55 %
  EXPECT_FALSE(at(56, b, 0));       // a new best move: 130 % again
  EXPECT_FALSE(at(200, b, -1000));  // standing, but a pawn lost: 120 % x 170 %
  // However far the soft limit stretches, the hard limit ends the search.
  control.target_time = 1000;
  EXPECT_FALSE(at(390, b, -1000));
  EXPECT_TRUE(at(400, b, -1000));
}

}  // namespace
