#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/globals.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search_fixture.h"

namespace {

class TimeTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    saved_ = {own_clock, opponent_clock, clock_increment, sudden_death_mode, moves_to_control,
              control_moves, control_time, ponder_enabled, opponent_is_program, tournament_mode};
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
    obvious_move = 0;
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
    current_iteration = 0;
    SearchTest::TearDown();
  }

 private:
  std::vector<int> saved_;
};

TEST_F(TimeTest, MovesPerPeriodBudget) {
  AllocateTime(1);
  EXPECT_EQ(target_time, 18181);
  EXPECT_EQ(hard_time_limit, 109086);
  ponder_enabled = 1;
  AllocateTime(1);
  EXPECT_EQ(target_time, 32726);
  ponder_enabled = 0;
  // Far behind on the clock: the first factor that applies names the divisor.
  opponent_clock = 40 * own_clock;
  verbose_level = 1;
  testing::internal::CaptureStdout();
  AllocateTime(1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(target_time, 18181 / 96);
  EXPECT_NE(out.find("marlix is behind 32.0 on time, reducing by 1/96.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("              time limit   1.89\n"), std::string::npos) << out;
}

TEST_F(TimeTest, FixedTimeStopsFromTheThirdIterationOn) {
  fixed_move_time = 1000;
  AllocateTime(1);
  EXPECT_EQ(target_time, 1000);
  EXPECT_EQ(hard_time_limit, 1000);
  // Eleven seconds into the search.
  search_start_time = ClockNow(use_elapsed_time) - 1100;
  move_list_start[2] = move_list_start[1] + 20;
  root_started[0] = 1;
  root_started[1] = 1;
  for (int iteration : {1, 2}) {
    current_iteration = iteration;
    EXPECT_EQ(TimeUp(TIME_CHECK_ROOT), 0);
    EXPECT_EQ(TimeUp(TIME_CHECK_INTERIOR), 0);
  }
  current_iteration = 3;
  EXPECT_EQ(TimeUp(TIME_CHECK_ROOT), 1);
  EXPECT_EQ(TimeUp(TIME_CHECK_INTERIOR), 1);
  // Five seconds in, the target is not reached yet; with a fixed depth the clock never stops it.
  search_start_time = ClockNow(use_elapsed_time) - 500;
  EXPECT_EQ(TimeUp(TIME_CHECK_ROOT), 0);
  search_start_time = ClockNow(use_elapsed_time) - 1100;
  fixed_depth = 5;
  EXPECT_EQ(TimeUp(TIME_CHECK_ROOT), 0);
}

}  // namespace
