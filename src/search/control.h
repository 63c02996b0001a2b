// The control of the running search: what ends it and when. The first worker
// keeps its clock; the other workers only watch its stop flag; the front end
// that started the search acts on it through the functions below.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/limits.h"

struct Worker;

struct SearchControl {
  std::atomic<bool> stop{false};  // every worker unwinds at its next check
  Worker* leader = nullptr;       // the first worker of the search that runs (or ran last)
  // Kept by the first worker alone.
  int time_stop = 0;      // stop votes of the clock and the front end; nonzero ends the search
  bool no_clock = false;  // the clock cannot end it: pondering or analysis
  bool own_move = false;  // a search for the program's own move (after a ponder hit too)
  ClockState clock;       // the clocks it is timed by
  int target_time = 0;    // the budget, in hundredths of a second
  int hard_time_limit = 0;
  uint32_t start_time = 0;             // ClockNow when the search started
  uint32_t start_cpu = 0;              // the same for clock kind 0, for the cpu ratio
  uint32_t end_time = 0;               // ClockNow when it ended
  uint32_t next_progress_time = 1500;  // elapsed time of the next progress line
  int measured_speed = 0;              // nodes per second of the last search over 1 s
  int cpu_percent = 0;                 // process time over elapsed time of the last search
};

// The one search that runs (searches do not overlap; the book's own search runs
// on the first worker inside the search it serves).
extern SearchControl search_control;

// Hundredths elapsed since the running search started.
uint32_t SearchElapsed();

// What a front end does to the running search while it polls its input: stop it
// and play the best move so far; abandon it (input the loop must take over); or,
// for a ponder search, go on as the program's own search with its clock running
// from now.
void StopSearchNow();
void AbandonSearch();
void PonderHitSearch();
// The front end's clock commands while the search runs: it is timed by the new readings.
void UpdateSearchClocks(int own, int opponent);
