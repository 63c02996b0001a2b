// Search limits and the search clock: the fixed depth and fixed time settings,
// the time budget of the current search and the stop rule the search asks.
#pragma once

#include <cstdint>

// User limits (sd and st commands); 0 = none.
extern int fixed_depth;      // iterations to search
extern int fixed_move_time;  // hundredths of a second per move
extern uint64_t node_limit;  // nodes the search may take (UCI "go nodes"); 0 = none
// Budget of the current search, in hundredths of a second.
extern int target_time;
extern int hard_time_limit;
extern int use_elapsed_time;         // clock kind the search timing reads (1 elapsed, 0 process)
extern uint32_t search_start_time;   // ClockNow when the search started
extern uint32_t search_start_cpu;    // the same for clock kind 0, for the cpu ratio
extern uint32_t search_end_time;     // ClockNow when the search ended
extern uint32_t next_progress_time;  // elapsed time of the next progress line
extern int measured_speed;           // nodes per second of the last search over 1 s
extern int cpu_percent;              // process time over elapsed time of the last search
extern double auto_time_usage;       // automatic adjustment of the budget in percent

// Stop-rule variants.
constexpr int TIME_CHECK_ROOT = 1;      // between root moves
constexpr int TIME_CHECK_INTERIOR = 0;  // inside the tree

// Hundredths of a second; kind 0 process time, kind 1 elapsed time (one tick counter).
uint32_t ClockNow(int kind);
// Sets target_time and hard_time_limit for a search of the given kind.
void AllocateTime(int search_kind);
// 1 when the search should stop now, 0 to go on.
int TimeUp(int variant);
// At a check of the interior search: 1 when node_limit is reached; otherwise the
// next check is brought forward to the node where it would be.
int NodeLimitReached();
// Hundredths wanted between two clock checks of the search: a second for a long
// target, down to a hundredth for the shortest (the autoplayer always a tenth).
int CheckGap();
// Hundredths elapsed since the search started.
uint32_t SearchElapsed();

// Adjustments of the time allocation that commands set.
extern int operator_time;                     // hundredths kept back for the operator
extern double time_usage;                     // user adjustment in percent, 0 = none
extern double sudden_death_factor;            // moves-left scale in sudden death without increment
extern double sudden_death_increment_factor;  // the same with an increment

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
// What the time allocation (and the draw value) knows of the game and the opponent.
extern int tournament_mode;       // set by "mode tournament"
extern int opponent_is_program;   // the opponent is known to be a computer
extern int auto_kibitz_opponent;  // the opponent is on the auto-kibitz list
