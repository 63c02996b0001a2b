// The game's clocks and time controls, and the settings of the time allocation.
// The front end's commands keep them; a search is timed by the ClockState its
// limits carry, taken from them when it starts. The draw value reads the
// opponent's clock live, since a front end updates it while a ponder search runs.
#pragma once

#include <cstdint>

#include "search/limits.h"

// Clocks and time controls, in hundredths of a second; moves count for the program.
extern int control_moves;
extern int control_time;
extern int secondary_moves;
extern int secondary_time;
extern int moves_to_control;
extern int own_clock;
extern int opponent_clock;
extern int clock_increment;
extern int sudden_death_mode;   // 1 sudden death, 2 sudden death after the primary control
extern int time_used;           // hundredths the program spent on its last move
extern int time_used_opponent;  // hundredths the opponent spent on its last move

// Adjustments of the time allocation that commands set.
extern int operator_time;                     // hundredths kept back for the operator
extern double time_usage;                     // user adjustment in percent, 0 = none
extern double auto_time_usage;                // the automatic adjustment in percent of the last search
extern double sudden_death_factor;            // moves-left scale in sudden death without increment
extern double sudden_death_increment_factor;  // the same with an increment
extern int use_elapsed_time;                  // clock kind the search timing reads (1 elapsed, 0 process)
// What the time allocation (and the draw value) knows of the game and the opponent.
extern int tournament_mode;       // set by "mode tournament"
extern int opponent_is_program;   // the opponent is known to be a computer
extern int auto_kibitz_opponent;  // the opponent is on the auto-kibitz list

// Hundredths of a second; kind 0 process time, kind 1 elapsed time (one tick counter).
uint32_t ClockNow(int kind);

// The game's clocks as a search reads them; the flags are those of ClockState.
ClockState GameClock(bool front_end, bool automatic_usage, bool ponder_enabled);
