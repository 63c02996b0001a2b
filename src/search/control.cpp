/*
 * Gives the front end its levers on the running search and the first worker its periodic stop
 * check. Stopping sets both time_stop and search_aborted, abandoning sets search_aborted alone,
 * and by that difference the end of the search decides whether to print statistics.
 */
#include "search/control.h"

#include "search/clocks.h"
#include "search/draw.h"
#include "search/input_check.h"
#include "search/node_checks.h"
#include "search/style.h"
#include "search/time_manager.h"
#include "search/worker.h"

SearchControl search_control;

uint32_t SearchElapsed() { return ClockNow(use_elapsed_time) - search_control.start_time; }

void StopSearchNow() {
  search_control.time_stop = 1;
  if (search_control.leader) search_control.leader->search_aborted = 1;
}

void AbandonSearch() {
  if (search_control.leader) search_control.leader->search_aborted = 1;
}

void PonderHitSearch() {
  search_control.no_clock = false;
  search_control.own_move = true;
  search_control.start_time = ClockNow(use_elapsed_time);
}

void UpdateSearchClocks(int own, int opponent) {
  search_control.clock.own = own;
  search_control.clock.opponent = opponent;
}

bool MainWorkerCheckStops(Worker& w, int ply) {
  SearchControl& control = *w.control;
  PollSearchInput(ply);
  HoldDrawValue();  // the commands just read may have changed it
  // Added, not assigned, so that a stop cast during the poll above is kept when the clock has no
  // objection.
  control.time_stop += w.style->time_up(w, TIME_CHECK_INTERIOR) + NodeLimitReached(w);
  if (!control.time_stop) return false;
  w.search_aborted = 1;
  return true;
}
