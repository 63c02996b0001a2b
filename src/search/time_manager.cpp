// The search clock: the time budget of a search and the rule that stops it.
#include "search/time_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "board/notation_in.h"
#include "platform/output.h"
#include "platform/time_text.h"
#include "search/clocks.h"
#include "search/control.h"
#include "search/report.h"
#include "search/threads.h"

namespace {

// Moves a short clock with a small increment is spread over.
constexpr int kShortClockMoves = 30;

// Real to the nearest integer, halves to even; beyond the int range it saturates.
int Nearest(double x) {
  constexpr double kMost = std::numeric_limits<int>::max();
  return static_cast<int>(std::nearbyint(std::clamp(x, -kMost, kMost)));
}

// A product of budget values, saturated to the int range.
int Saturated(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Sudden death in xboard mode: lean on the clock lead, or spare it when behind.
int AutomaticUsageCase(const SearchLimits& limits, int t, int o, int i) {
  const double ratio = static_cast<double>(std::max(t, 1)) / std::max(o, 1);
  const int move = limits.move_number;
  const int score = limits.previous_score;
  if (t > o && score < 6000 && move > 5 && t > 3000) {
    auto_time_usage = std::min(50.0, 50.0 * (ratio - 1));
    return 1;
  }
  if (t < o && move > 20 && move < 60 && score > -667 && i != 0) {
    auto_time_usage = std::max(-20.0, 50.0 * (ratio - 1));
    return 2;
  }
  if (t < o && move > 20 && move < 50 && score > -667 && i == 0) {
    auto_time_usage = std::max(-20.0, 50.0 * (ratio - 1));
    return 3;
  }
  if (t < o && move > 49 && move < 80 && score > -5000 && i == 0) {
    auto_time_usage = std::max(-40.0, 50.0 * (ratio - 1));
    return 4;
  }
  if (t < o && move > 79 && score > -5000 && i == 0 && t < 3000) {
    auto_time_usage = std::max(-50.0, 100.0 * (ratio - 1));
    LogPrint(1, "case 5 auto usage %7.1f percent/(-)decrease\n", auto_time_usage);
    return 5;
  }
  auto_time_usage = 0;
  return 0;
}

}  // namespace

TimeBudget AllocateTime(const SearchLimits& limits, int search_kind, bool obvious) {
  const ClockState& clock = limits.clock;
  const int t = clock.own;
  const int o = clock.opponent;
  const int i = clock.increment;
  const int move_number = limits.move_number;
  int c;
  int k = 0;
  if (clock.sudden_death_mode != 1) {
    c = (t - operator_time) / (std::max(clock.moves_to_control, 0) + 3);
    if (clock.ponder_enabled) c = Nearest(c * 1.8);
  } else {
    if (clock.automatic_usage) k = AutomaticUsageCase(limits, t, o, i);
    const int w = move_number < 170 ? 200 - move_number : 30;
    if (i == 0) {
      c = Nearest(sudden_death_factor * t / w);
    } else {
      c = Nearest(
          std::min(static_cast<double>(t - 500),
                   (sudden_death_increment_factor * t / w + i - operator_time) * (1 + time_usage / 100)));
      // A short clock lives on half the increment, but never on more than half
      // of what is left: the increment is only added once the move is made. An
      // increment of a fraction of a second is too little to live on; the
      // clock's own share, a thirtieth of it, stands when that is more.
      if (t < std::max(1000, Saturated(3LL * i))) {
        const int clock_share = std::max(t, 0) / kShortClockMoves;
        c = std::min(std::max(i / 2, clock_share), std::max(t, 0) / 2);
      }
    }
  }
  int limit = Saturated(std::min<int64_t>(6LL * c, static_cast<int64_t>(c) + t / 4));
  if (time_usage != 0) c = Nearest(c * (1 + time_usage / 100));
  if (auto_time_usage != 0) c = Nearest(c * (1 + auto_time_usage / 100));
  if (limits.move_time != 0) c = limit = limits.move_time;
  int target_time;
  int hard_time_limit;
  if (search_kind == SEARCH_PONDER_MOVE || search_kind == SEARCH_BOOK) {
    c = c / 30;
    hard_time_limit = 3 * c;
  } else {
    hard_time_limit = limit;
  }

  if (opponent_is_program || tournament_mode) {
    target_time = c;
  } else {
    static constexpr double kFactors[6] = {32, 16, 8, 4, 2, 1.5};
    static constexpr int kDivisors[6] = {96, 48, 24, 12, 6, 3};
    target_time = c;
    for (int n = 0; n < 6; n++) {
      if (t * kFactors[n] < o) {
        target_time = c / kDivisors[n];
        LogPrint(1, "marlix is behind %4.1f on time, reducing by 1/%d.\n", kFactors[n], kDivisors[n]);
        break;
      }
    }
    if (i == 0 && t < o) {
      if (t < 3000) target_time /= 2;
      if (t < 2000) target_time /= 2;
      if (t < 1000) target_time = 1;
    }
  }
  if (clock.sudden_death_mode == 0 && limits.move_time == 0 && clock.control_moves > 0)
    target_time = std::min(target_time, Saturated(3LL * clock.control_time / clock.control_moves));

  if (search_kind != SEARCH_PONDER_MOVE) {
    LogPrint(1, "              time limit %s", FormatTime(static_cast<uint32_t>(target_time)));
    if (k != 0) LogPrint(1, " [%d/%5.1f", k, auto_time_usage);
    if (time_usage != 0) {
      LogPrint(1, "/");
      LogPrint(1, "%5.1f", time_usage);
    }
    if (k != 0 || time_usage != 0) LogPrint(1, "] ");
    if (obvious) LogPrint(1, " [easy move]");
    LogPrint(1, "\n");
  }

  // Only ever a reduction: half the increment can be more than the target.
  const int spent = clock.time_used + clock.time_used_opponent;
  const int fast_target = std::max(spent, i / 2 + 1);
  if (spent < target_time && spent > 0 && limits.previous_score > 0 && search_kind != SEARCH_PONDER_MOVE &&
      t < o && !tournament_mode && limits.move_time == 0 && fast_target < target_time) {
    target_time = fast_target;
    LogPrint(1, "time_used   = %s\n", FormatTime(static_cast<uint32_t>(clock.time_used)));
    LogPrint(1, "time_used_opponent = %s\n", FormatTime(static_cast<uint32_t>(clock.time_used_opponent)));
    if (!auto_kibitz_opponent)
      LogPrint(1, "reduced to time limit %s,  opponent is playing fast\n",
               FormatTime(static_cast<uint32_t>(target_time)));
    else
      LogPrint(1, "reduced to time limit %s,  computer opponent is playing fast\n",
               FormatTime(static_cast<uint32_t>(target_time)));
  }
  if (target_time <= 1) {
    target_time = 1;
    time_usage = 0;
  }
  return TimeBudget{target_time, hard_time_limit};
}

int CheckGap() {
  const int target_time = search_control.target_time;
  if (target_time > 300 && !auto232_enabled) return 100;
  if (target_time > 100 || auto232_enabled) return 10;
  return target_time > 50 ? 5 : 1;
}

namespace {

// The node interval of the interior checks comes from the speed of the last
// search, counted over all nodes, while the interval counts interior nodes only,
// and a loaded machine may run slower than it did then: the checks can then be
// seconds apart. The interior node rate seen between checks keeps them to about
// the gap the target calls for (the interval is only ever lowered).
struct CheckPace {
  uint32_t search_start;  // the search this record belongs to
  uint32_t time;          // clock at the last interior check used for the rate
  uint64_t nodes;         // nodes_full then
  double rate;            // interior nodes per hundredth, 0 = not measured yet
};
CheckPace pace = {};

}  // namespace

void KeepChecksClose(Worker& w, int variant) {
  if (w.limits->analysis || w.limits->nodes) return;
  const uint32_t now = ClockNow(use_elapsed_time);
  const uint64_t nodes_full = w.counters.nodes_full.load(std::memory_order_relaxed);
  const uint32_t start = search_control.start_time;
  if (pace.search_start != start) pace = {start, now, nodes_full, 0.0};
  if (variant == TIME_CHECK_INTERIOR && now - pace.time >= 2) {
    pace.rate = static_cast<double>(nodes_full - pace.nodes) / (now - pace.time);
    pace.time = now;
    pace.nodes = nodes_full;
  }
  if (pace.rate <= 0) return;
  const double wanted = std::max(1.0, pace.rate * CheckGap());
  if (w.check_interval > wanted) w.check_interval = static_cast<int>(wanted);
  w.nodes_until_check = std::min(w.nodes_until_check, w.check_interval);
}

namespace {

// A front end's clock is the one that counts, and it also charges the time a
// move takes to reach it and to come back (xboard animates the move for some
// 0.07 s before it reads the answer; more on a busy machine). The clock it sent
// must never be used up to the last hundredths: a fixed time per move ("st") is
// exactly what such a front end allows per move.
constexpr int kFrontEndReserve = 30;

}  // namespace

int FrontEndDeadline(int own_clock) { return own_clock - std::min(kFrontEndReserve, own_clock / 2); }

namespace {

int StartedRootMoves(const Worker& w) {
  int started = 0;
  for (int i = 0; i < RootMoveCount(w); i++) started += w.root_started[i];
  return started;
}

}  // namespace

void ReportProgress(Worker& w, int elapsed) {
  SearchControl& control = *w.control;
  if (SearchNodes() > static_cast<uint64_t>(noise_nodes) &&
      static_cast<uint32_t>(elapsed) > control.next_progress_time) {
    Reporter().Progress(w.current_iteration, static_cast<uint32_t>(elapsed));
    control.next_progress_time = (static_cast<uint32_t>(elapsed) / 1500) * 1500 + 1500;
  }
}

bool TargetSpent(Worker& w, int) { return SearchElapsed() >= static_cast<uint32_t>(w.control->target_time); }

int NodeLimitReached(Worker& w) {
  const uint64_t node_limit = w.limits->nodes;
  if (!node_limit) return 0;
  if (ActiveWorkers() > 1) {
    const int claimed = ClaimSearchNodes(w);
    if (claimed == 0) return 1;
    w.nodes_until_check = claimed;
    return 0;
  }
  const uint64_t nodes = SearchNodes();
  if (nodes >= node_limit) return 1;
  // Quiescence nodes count down too, so the check comes at most one
  // quiescence search after the limit.
  const uint64_t left = node_limit - nodes;
  if (left < static_cast<uint64_t>(w.nodes_until_check)) w.nodes_until_check = static_cast<int>(left);
  return 0;
}

int TimeUp(Worker& w, int variant) {
  SearchControl& control = *w.control;
  const SearchLimits& limits = *w.limits;
  const int started = StartedRootMoves(w);
  const int default_answer = variant == TIME_CHECK_ROOT ? 1 : (started == 1 ? 1 : 0);
  KeepChecksClose(w, variant);
  if (w.current_iteration <= 2) return 0;
  const int elapsed = static_cast<int>(SearchElapsed());
  ReportProgress(w, elapsed);
  if (control.no_clock || limits.analysis) return 0;
  const int own_clock = control.clock.own;
  const int target_time = control.target_time;
  const int fixed_move_time = limits.move_time;
  // Under a front end a depth limit comes on top of its clock, which keeps running.
  const bool front_end_move = control.own_move && control.clock.front_end;
  if (front_end_move && elapsed >= FrontEndDeadline(own_clock)) return 1;
  if (limits.depth != 0 && !front_end_move) return 0;
  if (w.obvious_move && fixed_move_time == 0) {
    if (target_time > 100) {
      if (elapsed < target_time / 3) return 0;
    }
  } else if (elapsed < target_time) {
    return 0;
  }
  if (fixed_move_time != 0) return 1;
  if (elapsed > control.hard_time_limit) return 1;
  const int root_score = w.root_score;
  const int last_search_score = w.last_search_score;
  const int fail_low_flag = w.fail_low_flag;
  if (root_score == w.root_window_low && !fail_low_flag && started == 1) return 1;
  if ((root_score >= last_search_score - 333 && !fail_low_flag) ||
      (root_score > 3500 && root_score >= last_search_score - 667)) {
    if (variant == TIME_CHECK_ROOT) return 1;
    return elapsed > 2LL * target_time ? 1 : default_answer;
  }
  if (elapsed < 2.5 * target_time && elapsed + 500LL < own_clock) return 0;
  if ((root_score < last_search_score - 667 || fail_low_flag) && root_score <= 5500)
    return (elapsed < 6LL * target_time && elapsed + 500LL < own_clock) ? 0 : 1;
  return default_answer;
}
