/*
 * Runs a whole search of one position: RunSearch copies it into a worker, and IterativeDeepen sets
 * up the root, settles the cases that need no search, then deepens step by step until a limit, the
 * clock, a mate or the front end ends it. SearchIteration repeats the root search with a wider
 * window until the score fits. The best line is kept in principal_line[1] and handed to the caller
 * through principal_line[0]. The last functions borrow the main worker, so they belong between
 * searches.
 */
#include "search/iterate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/phase.h"
#include "platform/output.h"
#include "platform/time_text.h"
#include "search/book_hook.h"
#include "search/clocks.h"
#include "search/control.h"
#include "search/draw.h"
#include "search/learn_hook.h"
#include "search/report.h"
#include "search/root.h"
#include "search/root_line.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/time_manager.h"
#include "search/transposition.h"

namespace {

bool IsSolution(const SolutionRule& rule, Move move) {
  for (int i = 0; i < rule.count; i++)
    if (rule.moves[i] == move) return true;
  return false;
}

bool IterationSolved(const Worker& w) {
  const SolutionRule& rule = w.limits->solutions;
  if (rule.count == 0 && !rule.avoid) return false;
  const LineRecord& line = w.principal_line[1];
  const Move best = line.line_end >= 1 ? line.path[1] : 0;
  // With avoid set the list names moves not to play, so the iteration is solved while the best
  // move is none of them.
  return rule.avoid ? !IsSolution(rule, best) : IsSolution(rule, best);
}

// Under a node limit the checks come every kNodeLimitCheckInterval nodes
// whatever the machine's speed: a search of N nodes is then the same search on
// any machine and under any load.
constexpr int kNodeLimitCheckInterval = 1000;

// Time and input checks about once a second, more often for short targets.
void RecomputeCheckInterval(Worker& w) {
  if (w.limits->nodes) return;
  // The cap makes fast machines look more often than the gap asks: at 1000000 nodes a second and a
  // gap of 100 hundredths the interval is 200000 nodes, a fifth of a second.
  const int n = std::min(w.control->measured_speed, 200000);
  if (n <= 0) return;  // no speed measured yet: keep the current interval
  // n nodes a second, so n * gap / 100 nodes a gap.
  const int interval = w.limits->analysis ? 4000 : n * CheckGap() / 100;
  w.check_interval = std::max(interval, 1);
}

// Plays the seed line from the root, handing every ply the whole line and
// putting each move into the table so that it is tried first again.
void SeedFromLine(Worker& w, Side side, const LineRecord& seed) {
  Position& pos = w.pos;
  w.principal_line[0] = seed;
  int to_move = side;
  int made = 0;
  for (int ply = 1; ply <= seed.line_end; ply++) {
    w.principal_line[ply] = seed;
    const Move move = seed.path[ply];
    if (!IsMoveValid(pos, ply, to_move, move)) {
      ReportBogusMove(ply, move);
      break;
    }
    // The key must be that of the position the move is played from, so the move is stored before
    // it is made.
    TransStoreMoveOnly(pos.hash_key, to_move, move);
    DoMove(pos, ply, move, to_move);
    made = ply;
    to_move = !to_move;
  }
  // made is the last ply really played, so after a bad move just the moves before it are taken
  // back; to_move is one step ahead and is turned before each undo.
  for (int ply = made; ply >= 1; ply--) {
    to_move = !to_move;
    UndoMove(pos, ply, seed.path[ply], to_move);
  }
}

// The line starts with one of the root moves.
bool IsRootMove(const Worker& w, const LineRecord& line) {
  if (line.line_end < 1) return false;
  for (const Move* m = w.move_list_start[1]; m < w.move_list_start[2]; m++)
    if (*m == line.path[1]) return true;
  return false;
}

// Material at the end of principal_line[1], in whole pawns for side.
int MaterialAtLineEnd(Worker& w, Side side) {
  Position& pos = w.pos;
  const LineRecord& line = w.principal_line[1];
  int to_move = side;
  int made = 0;
  for (int ply = 1; ply <= line.line_end && IsMoveValid(pos, ply, to_move, line.path[ply]); ply++) {
    DoMove(pos, ply, line.path[ply], to_move);
    made = ply;
    to_move = !to_move;
  }
  const int material = pos.material_evaluation;
  for (int ply = made; ply >= 1; ply--) {
    to_move = !to_move;
    UndoMove(pos, ply, line.path[ply], to_move);
  }
  // material_evaluation is from White's view, and the division drops the fraction toward zero:
  // 1900 becomes 1 and -1900 becomes -1.
  return (side ? material : -material) / 1000;
}

// Needs end_time, cpu_percent and measured_speed set beforehand; working out the material plays
// the best line on the worker's board and takes it back.
void PrintStatistics(Worker& w, Side side) {
  const SearchCounters& c = w.counters;
  const uint64_t nodes_full = c.nodes_full.load(std::memory_order_relaxed);
  const uint64_t nodes_quiescence = c.nodes_quiescence.load(std::memory_order_relaxed);
  const SearchControl& control = *w.control;
  LogPrint(4, "              time:%s  cpu:%d%%  mat:%d", FormatTime(control.end_time - control.start_time),
           control.cpu_percent, MaterialAtLineEnd(w, side));
  LogPrint(4, "  n:%u", static_cast<unsigned int>(SearchNodes()));
  LogPrint(4, "  nps:%d\n", control.measured_speed);
  LogPrint(5, "              ext-> checks:%d recaps:%d pawns:%d 1rep:%d\n", c.ext_checks, c.ext_recaps,
           c.ext_pawns, c.ext_1rep);
  LogPrint(6, "              nodes  full:%u  quiescence:%u  evals:%u\n", static_cast<unsigned int>(nodes_full),
           static_cast<unsigned int>(nodes_quiescence), static_cast<unsigned int>(w.eval.nodes_evals));
  LogPrint(6, "              endgame tablebase-> probes done: %d  successful: %d\n", c.tb_probes,
           c.tb_probes_successful);
}

// The fail-low report of the root; value is the bound the root move failed at.
void ReportFailLow(Worker& w, Side side, int value) {
  const Move first = w.move_list_start[1][0];
  char text[LINE_TEXT_SIZE];
  std::snprintf(text, sizeof text, " %s", FormatMoveAt(w.pos, 1, first, side));
  Reporter().FailLow(RootReportOf(w, value, side, -1, first, text));
}

}  // namespace

// time_stop is kept by the first worker, so the helpers are judged by search_aborted alone.
bool Stopped(const Worker& w) { return w.search_aborted || (w.id == 0 && w.control->time_stop); }

int SearchIteration(Worker& w, Side side) {
  const SearchStyle& style = *w.style;
  std::memset(w.root_started, 0, sizeof w.root_started);
  w.fail_high_flag = 0;
  w.fail_low_flag = 0;
  w.selective_depth = 0;
  if (w.id == 0 && w.counters.nodes_full.load(std::memory_order_relaxed) != 0) RecomputeCheckInterval(w);

  int value = w.root_score;
  int delta = style.first_window;
  if (!Stopped(w)) {
    for (;;) {
      value = RootSearch(w, w.root_window_low, w.root_window_high, side, PLY * w.current_iteration, 1);
      if (Stopped(w)) break;
      if (value >= w.root_window_high) {
        w.fail_high_flag = 1;
        // The new low sits just under the bound that was passed: failing high at 300 gives a
        // window from 299 up. Here only the first move's mark is cleared, while the marks of the
        // others stand.
        w.root_window_low = w.root_score = w.root_window_high - 1;
        w.root_window_high = style.widened_bound(w.root_window_high, 1, &delta);
        w.root_started[0] = 0;
        continue;
      }
      // After a fail high, a score at or under the raised low is accepted as it stands; widening
      // downward again could make the two bounds chase each other.
      if (value <= w.root_window_low && !w.fail_high_flag) {
        std::memset(w.root_started, 0, sizeof w.root_started);
        w.fail_low_flag = 1;
        w.root_window_low = w.root_score = style.widened_bound(w.root_window_low, -1, &delta);
        w.obvious_move = 0;
        if (w.id == 0 && w.lines.index == 0 && SearchNodes() > static_cast<uint64_t>(noise_nodes) &&
            !w.search_aborted)
          ReportFailLow(w, side, value);
        continue;
      }
      break;
    }
  }
  // A score on either bound is only a limit, so last_search_score keeps the last one strictly
  // inside.
  if (w.root_window_low < w.root_score && w.root_score < w.root_window_high) w.last_search_score = w.root_score;
  // An iteration that was stopped leaves the best line, score and depth of the one before it
  // standing.
  if (!Stopped(w) && value > -MATE - 1 && value < MATE + 1) {
    w.best_line = w.principal_line[1];
    w.best_score = value;
    w.best_depth = w.current_iteration;
  }
  return value;
}

namespace {

// Puts the limits the search runs under in place for its duration, and back after.
class LimitsInPlace {
 public:
  // Holds a pointer, so limits must outlive the search; the destructor puts the old one back at
  // every return, as a book search nested in another search needs.
  LimitsInPlace(Worker& w, const SearchLimits& limits) : w_(w), saved_(w.limits) { w.limits = &limits; }
  ~LimitsInPlace() { w_.limits = saved_; }
  LimitsInPlace(const LimitsInPlace&) = delete;
  LimitsInPlace& operator=(const LimitsInPlace&) = delete;

 private:
  Worker& w_;
  const SearchLimits* saved_;
};

}  // namespace

int IterativeDeepen(Worker& w, Side side, const SearchLimits& limits) {
  const LimitsInPlace in_place(w, limits);
  SearchControl& control = *w.control;
  const SearchStyle& style = *w.style;
  Position& pos = w.pos;
  const int search_kind = limits.kind;
  table_age = (table_age + 1) % 8;
  // Ages run from 1 to 7: after 7 comes (7 + 1) % 8 = 0, which is turned into 1.
  if (table_age == 0) table_age = 1;
  control.next_progress_time = 1500;
  control.time_stop = 0;
  w.search_aborted = 0;
  w.consecutive_solved = 0;
  w.last_search_score = limits.previous_score;
  control.start_time = ClockNow(use_elapsed_time);
  control.start_cpu = ClockNow(0);
  ResetSearchStatistics(w);
  if (limits.nodes) w.check_interval = kNodeLimitCheckInterval;
  w.lines.count = w.lines.shown = 1;
  w.lines.index = w.lines.ranked = 0;
  w.nodes_until_check = w.check_interval;
  NodeLimitReached(w);  // a node limit below the interval brings the first check forward
  root_side = side;
  // The root of the tree is ply 1.
  pos.ply_state[1] = pos.ply_state[0];
  SetupEvaluation(pos, side, limits.move_number);
  // Taken before the helpers start, so that the workers begin with one common draw value;
  // RunSearch releases it.
  HoldDrawValue();
  if (style.uses_network) w.network.Reset(nnue::CurrentNetwork(), pos, 1);
  const bool prepared_root = search_kind == SEARCH_PREPARED_ROOT || search_kind == SEARCH_BOOK;
  if (prepared_root) {
    Move* const start = w.move_list_start[1];
    std::memcpy(start, limits.root_moves, limits.root_move_count * sizeof(Move));
    // The root list ends where the list of ply 2 starts, so that start is set by hand for a list
    // that was copied in.
    w.move_list_start[2] = start + limits.root_move_count;
  } else {
    BuildRootMoves(w, side);
  }

  const int root_moves = RootMoveCount(w);
  if (root_moves == 0) {
    control.end_time = ClockNow(use_elapsed_time);
    w.principal_line[0].line_end = 0;
    w.principal_line[0].line_depth = 10;
    // 1 - MATE is the interior search's ply - MATE for the root, which is ply 1.
    const int score = InCheck(pos, side) ? 1 - MATE : DrawValue();
    w.root_score = w.last_search_score = score;
    Reporter().NoMoves();
    w.counters.nodes_full.store(1, std::memory_order_relaxed);
    w.counters.nodes_quiescence.store(0, std::memory_order_relaxed);
    return score;
  }
  // A forced move needs no search, except where the search itself is wanted: among book moves,
  // while pondering or analysing, and for annotations.
  if (root_moves == 1 && search_kind != SEARCH_BOOK && !control.no_clock && !limits.annotation) {
    control.end_time = ClockNow(use_elapsed_time);
    const Move only = w.move_list_start[1][0];
    LineRecord& line = w.principal_line[0];
    line.path[1] = only;
    line.line_end = 1;
    line.line_source = 0;
    line.line_depth = 10;
    w.principal_line[1] = line;
    w.counters.nodes_full.store(1, std::memory_order_relaxed);
    w.counters.nodes_quiescence.store(0, std::memory_order_relaxed);
    Reporter().OnlyMove(only, FormatMoveAt(pos, 1, only, side));
    // The earlier score counted from a root two half-moves back, so a mate has come two closer:
    // MATE - 9 becomes MATE - 7.
    if (w.last_search_score > MATE - 200) w.last_search_score += 2;
    else if (w.last_search_score < -(MATE - 200)) w.last_search_score -= 2;
    return w.last_search_score;
  }

  const TimeBudget budget = style.allocate_time(limits, search_kind, w.obvious_move);
  w.clock_notes = modern::ClockNotes{};
  control.target_time = budget.target;
  control.hard_time_limit = budget.hard_limit;
  const LineRecord& seed = limits.seed;
  // A seed line of depth 7 resumes at iteration 8; a seed under depth 2 is passed over and the
  // search begins at 1.
  w.current_iteration = seed.line_depth >= 2 ? seed.line_depth + 1 : 1;
  Reporter().SearchStarts(w.current_iteration);
  w.book_move = 0;
  // The book's move is played at once, without statistics; the book's own
  // search among its moves does not ask it again.
  if (search_kind != SEARCH_BOOK && ProbeBook(w, side, limits)) {
    w.root_score = w.last_search_score = 0;
    w.book_move = 1;
    control.end_time = ClockNow(use_elapsed_time);
    w.principal_line[0] = w.principal_line[1];
    return w.last_search_score;
  }
  control.start_time = ClockNow(use_elapsed_time);
  control.start_cpu = ClockNow(0);
  LoadPositionLearning();

  if (w.current_iteration <= 1) {
    // One beyond the mate scores on both sides, so a mate score still lies inside the first
    // window.
    w.root_window_low = w.root_score = -MATE - 1;
    w.root_window_high = MATE + 1;
  } else {
    SeedFromLine(w, side, seed);
    w.root_window_low = w.root_score = limits.seed_score - style.first_window;
    w.root_window_high = limits.seed_score + style.first_window;
  }

  const StrengthPlan plan = PlanForElo(limits.strength_elo);
  PrepareRootLines(w, limits, limits.strength_elo ? plan.lines : 1);
  // Started once the root list, the window and the seed moves are in place. The loop below has no
  // return, so that StopHelpers is reached however it ends.
  StartHelpers(w, side);
  bool first_iteration = true;
  while (w.current_iteration <= MAX_ITERATIONS) {
    style.before_iteration(w, first_iteration);
    first_iteration = false;
    if (trace_depth) {
      std::printf("==================================\n");
      std::printf("=      search iteration %2d       =\n", w.current_iteration);
      std::printf("==================================\n");
    }
    const int value = w.lines.count > 1 ? SearchRootLines(w, side) : SearchIteration(w, side);
    if (IterationSolved(w)) w.consecutive_solved++;
    else w.consecutive_solved = 0;
    // early_exit must be above 0 even without solutions: consecutive_solved then stays 0, and 0 >=
    // 0 would end the search after one iteration.
    const int early_exit = limits.solutions.early_exit;

    if (!w.search_aborted) {
      const bool print = SearchNodes() > static_cast<uint64_t>(noise_nodes) ||
                         w.consecutive_solved >= early_exit || value > MATE_BOUND ||
                         w.principal_line[1].line_source == 2;
      if (print && w.lines.shown > 1) {
        ReportRootLines(w, side);
      } else if (print) {
        BuildRootLineText(w, side, false, true, w.line_text);
        Reporter().IterationEnds(RootReportOf(w, value, side, 0, w.principal_line[1].path[1], w.line_text));
      } else {
        StoreRootLine(w, side);
      }
    }

    // The next window is centred on this score: 250 with a first_window of 40 gives 210 to 290.
    // root_score starts on the low bound, which marks it as not yet improved on.
    w.root_window_low = w.root_score = value - style.first_window;
    w.root_window_high = value + style.first_window;

    // A mate ends the search here only if it beats the one already expected and the style holds it
    // final.
    if (w.current_iteration > 1 && value > MATE_BOUND && value > limits.expected_mate &&
        style.mate_is_final(value, w.current_iteration))
      break;
    if (limits.depth && w.current_iteration >= limits.depth) break;
    if (limits.strength_elo && w.current_iteration >= plan.depth) break;
    if (control.time_stop || w.search_aborted) break;
    if (control.own_move && style.iteration_ends_search(w, value)) break;
    if (w.consecutive_solved >= early_exit) break;
    w.current_iteration++;
  }
  StopHelpers(w);
  // A player of limited strength picks among its best lines.
  if (limits.strength_elo && w.lines.ranked > 1) {
    int scores[MAX_ROOT_LINES];
    for (int i = 0; i < w.lines.ranked; i++) scores[i] = w.lines.order[i].score;
    const int pick = PickLine(plan, scores, w.lines.ranked, StrengthDraws());
    // The pick may be weaker than the best, so line and score are changed together to stay a pair.
    w.principal_line[1] = w.lines.order[pick].line;
    w.last_search_score = w.lines.order[pick].score;
  }

  control.end_time = ClockNow(use_elapsed_time);
  const uint32_t cpu_elapsed = ClockNow(0) - control.start_cpu;
  const uint32_t wall_elapsed = control.end_time - control.start_time;
  control.cpu_percent =
      wall_elapsed ? static_cast<int>(std::min<uint64_t>(100, 100ULL * cpu_elapsed / wall_elapsed)) : 100;
  // A search of a second or less leaves the old speed in place, which sets the check interval
  // later: 3000000 nodes in 500 hundredths give 600000 a second.
  if (wall_elapsed > 100)
    control.measured_speed = static_cast<int>(100 * WorkerNodes(w) / std::max<uint32_t>(cpu_elapsed, 1));
  if (w.eval.nodes_evals == 0) w.eval.nodes_evals = 1;
  // The clock and StopSearchNow leave time_stop nonzero; AbandonSearch does not touch it, and a
  // search abandoned that way prints no statistics.
  const bool stopped_by_input = w.search_aborted && !control.time_stop;
  if (!stopped_by_input && !limits.puzzle) PrintStatistics(w, side);
  control.end_time = ClockNow(use_elapsed_time);
  // A search abandoned before it finished any root move found no line of its own:
  // what principal_line[1] holds then was left by an earlier search, perhaps of
  // another position. The first root move, the best by the ordering, stands in.
  if (!IsRootMove(w, w.principal_line[1])) {
    LineRecord& line = w.principal_line[1];
    line.path[1] = w.move_list_start[1][0];
    line.line_end = 1;
    line.line_source = 0;
    line.line_depth = 0;
  }
  w.principal_line[0] = w.principal_line[1];
  return w.last_search_score;
}

SearchResult RunSearch(const Position& root, Side side, const SearchLimits& limits) {
  return RunSearch(MainWorker(), root, side, limits);
}

SearchResult RunSearch(Worker& w, const Position& root, Side side, const SearchLimits& limits) {
  SearchControl& control = search_control;
  w.id = 0;
  w.pos = root;
  w.control = &control;
  w.style = &StyleOf(search_style);
  control.stop.store(false, std::memory_order_relaxed);
  control.no_clock = limits.ponder || limits.infinite;
  control.own_move = limits.own_move;
  control.clock = limits.clock;
  // Stays -1 if the search ends before the book is asked; IterativeDeepen sets 0 or 1 after that.
  w.book_move = -1;
  ResetSearchThreads(w);
  control.leader = &w;
  const int value = IterativeDeepen(w, side, limits);
  // IterativeDeepen returns from several places; releasing here covers them all, and draws are
  // valued from the live settings again.
  ReleaseDrawValue();
  SearchResult result;
  result.line = w.principal_line[0];
  result.book_move = w.book_move;
  result.score = value;
  result.last_score = w.last_search_score;
  result.depth = w.current_iteration;
  result.nodes = SearchNodes();
  result.start_time = control.start_time;
  result.end_time = control.end_time;
  result.cpu_percent = control.cpu_percent;
  result.consecutive_solved = w.consecutive_solved;
  result.aborted = w.search_aborted != 0;
  return result;
}

// Builds the root list without searching, on the main worker's board, which loses the position it
// held. moves must have room for the whole list.
int OrderedRootMoves(const Position& root, Side side, const SearchLimits& limits, Move* moves) {
  Worker& w = MainWorker();
  w.pos = root;
  w.limits = &limits;
  w.pos.ply_state[1] = w.pos.ply_state[0];
  root_side = side;
  SetupEvaluation(w.pos, side, limits.move_number);
  BuildRootMoves(w, side);
  const int count = RootMoveCount(w);
  std::memcpy(moves, w.move_list_start[1], count * sizeof(Move));
  return count;
}

// Reads the list the last root left in the main worker, so the answer holds until another root is
// built there.
int LastRootMoves(Move* moves) {
  const Worker& w = MainWorker();
  const int count = RootMoveCount(w);
  std::memcpy(moves, w.move_list_start[1], count * sizeof(Move));
  return count;
}

// Overwrites the main worker's position and principal_line[1] to build the text, so a caller that
// still needs the last search's line has to save it first.
void RootLineText(const Position& root, Side side, const LineRecord& line, char* text) {
  Worker& w = MainWorker();
  w.pos = root;
  w.pos.ply_state[1] = w.pos.ply_state[0];
  w.principal_line[1] = line;
  w.principal_line[1].line_source = 0;
  BuildRootLineText(w, side, false, false, text);
}
