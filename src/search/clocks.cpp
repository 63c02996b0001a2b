/*
 * Holds the live game clocks and time settings that commands change, and copies the clocks into a
 * ClockState for a search to carry. Later changes to these variables do not reach a copy already
 * made.
 */
#include "search/clocks.h"

#include "platform/clock.h"

int operator_time = 0;
double time_usage = 0.0;
double auto_time_usage = 0.0;
double sudden_death_factor = 6.0;
double sudden_death_increment_factor = 6.0;
int use_elapsed_time = 1;

int control_moves = 60;
// The defaults give 60 moves in 30 minutes (180000 / 6000), then 30 moves in 15.
int control_time = 180000;
int secondary_moves = 30;
int secondary_time = 90000;
int moves_to_control = 60;
int own_clock = 180000;
int opponent_clock = 180000;
int clock_increment = 0;
int sudden_death_mode = 0;
int time_used = 0;
int time_used_opponent = 0;
int tournament_mode = 0;
int opponent_is_program = 0;
int auto_kibitz_opponent = 0;

// Readings wrap at 32 bits; the unsigned difference of two still gives the time between them.
uint32_t ClockNow(int /*kind*/) { return static_cast<uint32_t>(TickMilliseconds() / 10); }

ClockState GameClock(bool front_end, bool automatic_usage, bool ponder_enabled) {
  ClockState c;
  c.own = own_clock;
  c.opponent = opponent_clock;
  c.increment = clock_increment;
  c.moves_to_control = moves_to_control;
  c.sudden_death_mode = sudden_death_mode;
  c.control_moves = control_moves;
  c.control_time = control_time;
  c.time_used = time_used;
  c.time_used_opponent = time_used_opponent;
  c.front_end = front_end;
  c.automatic_usage = automatic_usage;
  c.ponder_enabled = ponder_enabled;
  return c;
}
