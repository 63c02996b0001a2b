/*
 * Starting values for the clock, time-control and opponent settings, several of which AllocateTime
 * turns into a move's budget.
 */
#include "search/limits.h"

int operator_time = 0;
double time_usage = 0.0;
double sudden_death_factor = 6.0;
double sudden_death_increment_factor = 6.0;

int control_moves = 60;
// Hundredths of a second, as ClockNow counts: 180000 is 30 minutes.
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
