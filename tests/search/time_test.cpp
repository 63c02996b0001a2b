#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver/globals.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/time_manager.h"
#include "search_fixture.h"

namespace {

class TimeTest : public SearchTest {
 protected:
  // The budget AllocateTime gives a search of kind with the limits the program's
  // state gives now, kept where the clock rule reads it.
  void Allocate(int kind) {
    Limits() = GameSearchLimits();
    const TimeBudget budget = AllocateTime(Limits(), kind, W().obvious_move);
    target_time = budget.target;
    hard_time_limit = budget.hard_limit;
  }
  // The clock rule of the first worker, with the program's state as a search
  // running now would see it.
  int Up(int variant) {
    const SearchLimits kept = Limits();
    Limits() = GameSearchLimits();
    Limits().solutions = kept.solutions;
    Worker& w = W();
    w.limits = &Limits();
    w.control = &search_control;
    w.last_search_score = last_search_score;
    search_control.no_clock = ponder_active != 0;
    search_control.own_move = think_active != 0;
    search_control.clock = Limits().clock;
    search_control.target_time = target_time;
    search_control.hard_time_limit = hard_time_limit;
    return TimeUp(w, variant);
  }

  int target_time = 0;
  int hard_time_limit = 0;

  void SetUp() override {
    SearchTest::SetUp();
    saved_ = {own_clock,     opponent_clock, clock_increment, sudden_death_mode,   moves_to_control,
              control_moves, control_time,   ponder_enabled,  opponent_is_program, tournament_mode};
    // 40 moves in 120 minutes, 10 played, 100 minutes left on both clocks.
    own_clock = opponent_clock = 600000;
    clock_increment = 0;
    sudden_death_mode = 0;
    moves_to_control = 30;
    control_moves = 40;
    control_time = 720000;
    ponder_enabled = 0;
    opponent_is_program = 0;
    tournament_mode = 0;
    time_used = time_used_opponent = 0;
    W().obvious_move = 0;
    saved_moves_ = full_move_number;
    saved_score_ = last_search_score;
    last_search_score = 0;
    xboard_mode = 0;
    auto_time_usage = time_usage = 0;
    auto_kibitz_opponent = 0;
    W().fail_low_flag = 0;
  }
  void TearDown() override {
    own_clock = saved_[0];
    opponent_clock = saved_[1];
    clock_increment = saved_[2];
    sudden_death_mode = saved_[3];
    moves_to_control = saved_[4];
    control_moves = saved_[5];
    control_time = saved_[6];
    ponder_enabled = saved_[7];
    opponent_is_program = saved_[8];
    tournament_mode = saved_[9];
    W().current_iteration = 0;
    full_move_number = saved_moves_;
    last_search_score = saved_score_;
    xboard_mode = 0;
    auto_time_usage = time_usage = 0;
    auto_kibitz_opponent = 0;
    W().fail_low_flag = 0;
    W().obvious_move = 0;
    SearchTest::TearDown();
  }

  // A search that has run for elapsed hundredths, in iteration 5, two root moves
  // started, the score holding up.
  static void SearchRunning(int elapsed) {
    Worker& w = W();
    search_control.start_time = ClockNow(use_elapsed_time) - elapsed;
    w.current_iteration = 5;
    w.move_list_start[2] = w.move_list_start[1] + 20;
    std::fill(w.root_started, w.root_started + 20, 0);
    w.root_started[0] = w.root_started[1] = 1;
    w.root_window_low = -1000;
    w.root_score = last_search_score = 0;
  }

 private:
  std::vector<int> saved_;
  int saved_moves_ = 0;
  int saved_score_ = 0;
};

TEST_F(TimeTest, MovesPerPeriodBudget) {
  Allocate(1);
  EXPECT_EQ(target_time, 18181);
  EXPECT_EQ(hard_time_limit, 109086);
  ponder_enabled = 1;
  Allocate(1);
  EXPECT_EQ(target_time, 32726);
  ponder_enabled = 0;
  // Far behind on the clock: the first factor that applies names the divisor.
  opponent_clock = 40 * own_clock;
  verbose_level = 1;
  testing::internal::CaptureStdout();
  Allocate(1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(target_time, 18181 / 96);
  EXPECT_NE(out.find("marlix is behind 32.0 on time, reducing by 1/96.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("              time limit   1.89\n"), std::string::npos) << out;
}

TEST_F(TimeTest, FixedTimeStopsFromTheThirdIterationOn) {
  fixed_move_time = 1000;
  Allocate(1);
  EXPECT_EQ(target_time, 1000);
  EXPECT_EQ(hard_time_limit, 1000);
  // Eleven seconds into the search.
  search_control.start_time = ClockNow(use_elapsed_time) - 1100;
  W().move_list_start[2] = W().move_list_start[1] + 20;
  W().root_started[0] = 1;
  W().root_started[1] = 1;
  for (int iteration : {1, 2}) {
    W().current_iteration = iteration;
    EXPECT_EQ(Up(TIME_CHECK_ROOT), 0);
    EXPECT_EQ(Up(TIME_CHECK_INTERIOR), 0);
  }
  W().current_iteration = 3;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 1);
  EXPECT_EQ(Up(TIME_CHECK_INTERIOR), 1);
  // Five seconds in, the target is not reached yet; with a fixed depth the clock never stops it.
  search_control.start_time = ClockNow(use_elapsed_time) - 500;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 0);
  search_control.start_time = ClockNow(use_elapsed_time) - 1100;
  fixed_depth = 5;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 0);
}

TEST_F(TimeTest, FrontEndClockKeepsAReserveForTheMoveToTravel) {
  // xboard's "st 1" sends "time 100" and flags a reply that comes after a second,
  // its own delay included: the search ends with 0.3 s (at most half the clock) left.
  // A depth limit ("sd") does not take the search off that clock: past its target and
  // hard limit it stops as it would without one.
  const struct {
    int fixed, depth, clock, target, elapsed, front_end, stops;
  } cases[] = {
      {100, 0, 100, 100, 60, 1, 0},  {100, 0, 100, 100, 70, 1, 1}, {100, 0, 100, 100, 90, 0, 0},
      {0, 0, 40, 500, 19, 1, 0},     {0, 0, 40, 500, 20, 1, 1},    {0, 0, 4000, 500, 400, 1, 0},
      {0, 12, 300, 100, 270, 1, 1},  {0, 12, 300, 100, 270, 0, 0}, {0, 12, 4000, 100, 250, 1, 1},
      {0, 12, 4000, 100, 250, 0, 0}, {0, 12, 4000, 100, 50, 1, 0},
  };
  think_active = 1;
  for (const auto& c : cases) {
    fixed_move_time = c.fixed;
    fixed_depth = c.depth;
    own_clock = c.clock;
    xboard_mode = c.front_end;
    SearchRunning(c.elapsed);
    target_time = hard_time_limit = c.target;
    EXPECT_EQ(Up(TIME_CHECK_ROOT), c.stops) << "clock " << c.clock << " elapsed " << c.elapsed;
    EXPECT_EQ(Up(TIME_CHECK_INTERIOR), c.stops) << "clock " << c.clock << " elapsed " << c.elapsed;
  }
  // Pondering spends the opponent's time.
  SearchRunning(90);
  think_active = 0;
  ponder_active = 1;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 0);
  ponder_active = 0;
}

TEST_F(TimeTest, ShortClockBehindWithoutIncrementCutsTheTarget) {
  // Sudden death at move 10: c = nearest(6 t / 190); the opponent is a little ahead,
  // too little for the behind-on-time table.
  sudden_death_mode = 1;
  full_move_number = 10;
  const struct {
    int clock;
    int target;
  } cases[] = {{3300, 104}, {2700, 85 / 2}, {1800, 57 / 4}, {900, 1}};
  for (const auto& c : cases) {
    own_clock = c.clock;
    opponent_clock = c.clock + 100;
    Allocate(1);
    EXPECT_EQ(target_time, c.target) << "clock " << c.clock;
  }
}

TEST_F(TimeTest, EasyMoveStopsAtAThirdOfTheTarget) {
  target_time = 500;
  hard_time_limit = 3000;
  W().obvious_move = 1;
  SearchRunning(160);
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 0);
  SearchRunning(170);
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 1);
  // Without the easy move the full target is used.
  W().obvious_move = 0;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 0);
  // A target of 1 s or less skips the elapsed-time test of the easy move.
  W().obvious_move = 1;
  target_time = 100;
  SearchRunning(10);
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 1);
  // Inside the tree the score holding up stops only past twice the target.
  W().obvious_move = 0;
  SearchRunning(150);
  EXPECT_EQ(Up(TIME_CHECK_INTERIOR), 0);
  SearchRunning(210);
  EXPECT_EQ(Up(TIME_CHECK_INTERIOR), 1);
}

TEST_F(TimeTest, FailLowRunsOnToSixTargetsWhileFiveSecondsRemain) {
  target_time = 100;
  hard_time_limit = 100000;
  own_clock = 100000;
  SearchRunning(500);
  W().fail_low_flag = 1;
  W().root_score = -2000;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 0);
  SearchRunning(650);
  W().fail_low_flag = 1;
  W().root_score = -2000;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 1);
  // With less than 5 s of clock beyond what is spent, the overrun ends.
  own_clock = 900;
  SearchRunning(500);
  W().fail_low_flag = 1;
  W().root_score = -2000;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 1);
  // Past the hard limit nothing runs on.
  own_clock = 100000;
  hard_time_limit = 400;
  SearchRunning(450);
  W().fail_low_flag = 1;
  EXPECT_EQ(Up(TIME_CHECK_ROOT), 1);
}

TEST_F(TimeTest, XboardSuddenDeathLeansOnTheClockLead) {
  xboard_mode = 1;
  sudden_death_mode = 1;
  full_move_number = 10;
  own_clock = 20000;
  opponent_clock = 10000;
  verbose_level = 1;
  testing::internal::CaptureStdout();
  Allocate(1);
  const std::string out = testing::internal::GetCapturedStdout();
  verbose_level = 0;
  // Case 1: twice the opponent's clock gives +50 %; 6 x 20000 / 190 = 631.6 -> 632 -> 948.
  EXPECT_EQ(auto_time_usage, 50.0);
  EXPECT_EQ(target_time, 948);
  EXPECT_EQ(hard_time_limit, std::min(6 * 632, 632 + 20000 / 4));
  EXPECT_NE(out.find("time limit   9.48 [1/ 50.0] \n"), std::string::npos) << out;
  // Case 4: behind late in the game without increment, at most -40 %.
  full_move_number = 60;
  own_clock = 4000;
  opponent_clock = 16000;
  Allocate(1);
  EXPECT_EQ(auto_time_usage, -37.5);
  // Outside xboard mode the last automatic value is kept.
  xboard_mode = 0;
  own_clock = opponent_clock = 20000;
  Allocate(1);
  EXPECT_EQ(auto_time_usage, -37.5);
  // A name on the auto-kibitz list makes the factor 5: 5 x 20000 / 140 = 714.3 -> 714, then -37.5 %.
  sudden_death_factor = 5.0;
  Allocate(1);
  sudden_death_factor = 6.0;
  EXPECT_EQ(target_time, 446);
}

TEST_F(TimeTest, FastOpponentCutsTheTargetToTheTimeBothJustUsed) {
  own_clock = 590000;
  last_search_score = 100;
  time_used = 100;
  time_used_opponent = 50;
  for (int computer : {0, 1}) {
    auto_kibitz_opponent = computer;
    verbose_level = 1;
    testing::internal::CaptureStdout();
    Allocate(1);
    const std::string out = testing::internal::GetCapturedStdout();
    verbose_level = 0;
    EXPECT_EQ(target_time, 150);
    EXPECT_NE(out.find(computer ? "reduced to time limit   1.50,  computer opponent is playing fast\n"
                                : "reduced to time limit   1.50,  opponent is playing fast\n"),
              std::string::npos)
        << out;
  }
  // Not when the program is losing, nor in tournament mode.
  last_search_score = -100;
  Allocate(1);
  EXPECT_EQ(target_time, 590000 / 33);
}

TEST_F(TimeTest, BudgetStaysInsideTheClockWhenItIsNearlyGone) {
  // Sudden death with an increment larger than what is left: half the increment
  // alone would outlast the clock, which gets the increment only after the move;
  // nor may the fast-opponent rule raise the target to it.
  sudden_death_mode = 1;
  full_move_number = 30;
  last_search_score = 100;
  const struct {
    int clock, opponent, increment, used;
  } cases[] = {
      {400, 400, 1000, 0}, {100, 100, 2400, 0}, {0, 0, 500, 0}, {300, 3000, 1000, 5}, {900, 900, 300, 0}};
  for (const auto& c : cases) {
    own_clock = c.clock;
    opponent_clock = c.opponent;
    clock_increment = c.increment;
    time_used = time_used_opponent = c.used;
    Allocate(1);
    EXPECT_LE(target_time, std::max(c.clock / 2, 1)) << "clock " << c.clock << " increment " << c.increment;
    EXPECT_LT(hard_time_limit, std::max(c.clock, 1)) << "clock " << c.clock << " increment " << c.increment;
  }
  // A huge clock (xboard sends whatever its clock holds) keeps both numbers positive.
  sudden_death_mode = 0;
  clock_increment = 0;
  time_used = time_used_opponent = 0;
  moves_to_control = 1;
  ponder_enabled = 1;
  own_clock = opponent_clock = 2000000000;
  control_moves = 1;
  control_time = 2000000000;
  Allocate(1);
  EXPECT_EQ(hard_time_limit, 900000000 + 500000000);
  EXPECT_EQ(target_time, 900000000);
}

TEST_F(TimeTest, InteriorChecksKeepToAboutASecondWhateverTheSpeedOnRecord) {
  // The interval came from a faster search: 200000 interior nodes between checks.
  // Here 1000 interior nodes take at least 60 ms, so a second holds at most about
  // 17000 of them; the interval comes down to that and is never raised again.
  const int saved_interval = W().check_interval;
  const uint64_t saved_nodes = W().counters.nodes_full;
  target_time = 1000;
  W().current_iteration = 5;
  search_control.start_time = ClockNow(use_elapsed_time) - 12345;
  W().check_interval = W().nodes_until_check = 200000;
  Up(TIME_CHECK_INTERIOR);
  EXPECT_EQ(W().check_interval, 200000);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  W().counters.nodes_full += 1000;
  Up(TIME_CHECK_INTERIOR);
  EXPECT_GE(W().check_interval, 1);
  EXPECT_LE(W().check_interval, 1000 * 100 / 6);
  EXPECT_LE(W().nodes_until_check, W().check_interval);
  // A new iteration's interval from the old speed is brought down again before its first root move.
  const int lowered = W().check_interval;
  W().check_interval = 200000;
  Up(TIME_CHECK_ROOT);
  EXPECT_EQ(W().check_interval, lowered);
  W().check_interval = 10;
  Up(TIME_CHECK_ROOT);
  EXPECT_EQ(W().check_interval, 10);
  W().check_interval = saved_interval;
  W().nodes_until_check = saved_interval;
  W().counters.nodes_full = saved_nodes;
}

}  // namespace
