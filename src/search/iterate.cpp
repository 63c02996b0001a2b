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
#include "search/draw.h"
#include "search/extensions.h"
#include "search/learn_hook.h"
#include "search/modern_search.h"
#include "search/modern_tunables.h"
#include "search/root.h"
#include "search/search_output.h"
#include "search/search_state.h"
#include "search/statistics.h"
#include "search/style.h"
#include "search/transposition.h"

LineRecord last_line;
int last_line_score = 0;
int expected_mate = 0;

Move solution_moves[MAX_SOLUTION_MOVES];
int solution_count = 0;
int avoid_mode = 0;
int consecutive_solved = 0;
int early_exit_count = 99;

namespace {

constexpr int kWindow = 300;
constexpr int kMaxIterations = 60;
constexpr const char* kHeader = "              depth   time   score    variation\n";

bool IsSolution(Move move) {
  for (int i = 0; i < solution_count; i++)
    if (solution_moves[i] == move) return true;
  return false;
}

bool IterationSolved() {
  if (solution_count == 0 && !avoid_mode) return false;
  const Move best = principal_line[1].line_end >= 1 ? principal_line[1].path[1] : 0;
  return avoid_mode ? !IsSolution(best) : IsSolution(best);
}

// A mate found ends the search. The modern style's extensions and check evasions
// reach mates longer than the iteration's depth, and its reductions find a quiet
// key that leaves the defender in zugzwang only some iterations later: there a
// mate is final once the iteration's depth is twice its length.
bool MateIsFinal(int value) {
  return search_style == STYLE_CLASSIC || 2 * (MATE - value - 1) <= current_iteration;
}

// The half-width of the root window at the start of an iteration. The classic
// style opens a failed side all the way; the modern one widens it step by step.
int FirstWindow() { return search_style == STYLE_MODERN ? modern::kAspirationWindow : kWindow; }
int WidenedBound(int bound, int direction, int* delta) {
  if (search_style != STYLE_MODERN) return direction > 0 ? MATE + 1 : -MATE - 1;
  bound += direction * *delta;
  *delta += *delta * modern::kAspirationGrowthPercent / 100;
  if (bound >= MATE_BOUND) return MATE + 1;
  if (bound <= -MATE_BOUND) return -MATE - 1;
  return bound;
}

// Time and input checks about once a second, more often for short targets.
void RecomputeCheckInterval() {
  const int n = std::min(measured_speed, 200000);
  if (n <= 0) return;  // no speed measured yet: keep the current interval
  // n nodes a second, so n * gap / 100 nodes a gap.
  const int interval = analysis_active ? 4000 : n * CheckGap() / 100;
  check_interval = std::max(interval, 1);
}

// Plays the previous line from the root, handing every ply the whole line and
// putting each move into the table so that it is tried first again.
void SeedFromLastLine(Side side) {
  principal_line[0] = last_line;
  int to_move = side;
  int made = 0;
  for (int ply = 1; ply <= last_line.line_end; ply++) {
    principal_line[ply] = last_line;
    const Move move = last_line.path[ply];
    if (!IsMoveValid(ply, to_move, move)) {
      ReportBogusMove(ply, move);
      break;
    }
    TransStoreMoveOnly(to_move, move);
    DoMove(ply, move, to_move);
    made = ply;
    to_move = !to_move;
  }
  for (int ply = made; ply >= 1; ply--) {
    to_move = !to_move;
    UndoMove(ply, last_line.path[ply], to_move);
  }
}

// The line starts with one of the root moves.
bool IsRootMove(const LineRecord& line) {
  if (line.line_end < 1) return false;
  for (const Move* m = move_list_start[1]; m < move_list_start[2]; m++)
    if (*m == line.path[1]) return true;
  return false;
}

// Material at the end of principal_line[1], in whole pawns for side.
int MaterialAtLineEnd(Side side) {
  const LineRecord& line = principal_line[1];
  int to_move = side;
  int made = 0;
  for (int ply = 1; ply <= line.line_end && IsMoveValid(ply, to_move, line.path[ply]); ply++) {
    DoMove(ply, line.path[ply], to_move);
    made = ply;
    to_move = !to_move;
  }
  const int material = BoardState.material_evaluation;
  for (int ply = made; ply >= 1; ply--) {
    to_move = !to_move;
    UndoMove(ply, line.path[ply], to_move);
  }
  return (side ? material : -material) / 1000;
}

void PrintStatistics(Side side) {
  const uint64_t nodes = nodes_full + nodes_quiescence;
  LogPrint(4, "              time:%s  cpu:%d%%  mat:%d", FormatTime(search_end_time - search_start_time),
           cpu_percent, MaterialAtLineEnd(side));
  LogPrint(4, "  n:%u", static_cast<unsigned int>(nodes));
  LogPrint(4, "  nps:%d\n", measured_speed);
  LogPrint(5, "              ext-> checks:%d recaps:%d pawns:%d 1rep:%d\n", ext_checks, ext_recaps, ext_pawns,
           ext_1rep);
  LogPrint(6, "              nodes  full:%u  quiescence:%u  evals:%u\n", static_cast<unsigned int>(nodes_full),
           static_cast<unsigned int>(nodes_quiescence), static_cast<unsigned int>(nodes_evals));
  LogPrint(6, "              endgame tablebase-> probes done: %d  successful: %d\n", tb_probes,
           tb_probes_successful);
}

}  // namespace

int IterativeDeepen(Side side, int search_kind) {
  table_age = (table_age + 1) % 8;
  if (table_age == 0) table_age = 1;
  next_progress_time = 1500;
  time_stop = 0;
  search_aborted = 0;
  search_start_time = ClockNow(use_elapsed_time);
  search_start_cpu = ClockNow(0);
  ResetSearchStatistics();
  nodes_until_check = check_interval;
  NodeLimitReached();  // a node limit below the interval brings the first check forward
  root_side = side;
  // The root of the tree is ply 1.
  ply_state[1] = ply_state[0];
  SetupEvaluation(side);
  const bool prepared_root = search_kind == SEARCH_PREPARED_ROOT || search_kind == book_search;
  if (!prepared_root) BuildRootMoves(side);

  const int root_moves = RootMoveCount();
  if (root_moves == 0) {
    search_end_time = ClockNow(use_elapsed_time);
    principal_line[0].line_end = 0;
    principal_line[0].line_depth = 10;
    const int score = InCheck(side) ? 1 - MATE : DrawValue();
    root_score = last_search_score = score;
    LogPrint(2, "%s", kHeader);
    LogPrint(0, "                                      (no moves)\n");
    nodes_full = 1;
    nodes_quiescence = 0;
    return score;
  }
  if (root_moves == 1 && search_kind != book_search && !ponder_active && !annotation_active) {
    search_end_time = ClockNow(use_elapsed_time);
    const Move only = move_list_start[1][0];
    LineRecord& line = principal_line[0];
    line.path[1] = only;
    line.line_end = 1;
    line.line_source = 0;
    line.line_depth = 10;
    principal_line[1] = line;
    nodes_full = 1;
    nodes_quiescence = 0;
    LogPrint(2, "%s", kHeader);
    const int level = (analysis_active && xboard_mode) ? 0 : 2;
    LogPrint(level, "                       (only move)   ");
    LogPrint(level, " %s\n", FormatMove(only, side));
    if (last_search_score > MATE - 200) last_search_score += 2;
    else if (last_search_score < -(MATE - 200)) last_search_score -= 2;
    return last_search_score;
  }

  AllocateTime(search_kind);
  current_iteration = last_line.line_depth >= 2 ? last_line.line_depth + 1 : 1;
  LogPrint(2, "              depth   time   score    variation (%d)\n", current_iteration);
  last_move_from_book = 0;
  // The book's move is played at once, without statistics; the book's own
  // search among its moves does not ask it again.
  if (search_kind != book_search && ProbeBook(side)) {
    root_score = last_search_score = 0;
    last_move_from_book = 1;
    search_end_time = ClockNow(use_elapsed_time);
    principal_line[0] = principal_line[1];
    return last_search_score;
  }
  search_start_time = ClockNow(use_elapsed_time);
  search_start_cpu = ClockNow(0);
  LoadPositionLearning();

  if (current_iteration <= 1) {
    root_window_low = root_score = -MATE - 1;
    root_window_high = MATE + 1;
  } else {
    SeedFromLastLine(side);
    root_window_low = root_score = last_line_score - FirstWindow();
    root_window_high = last_line_score + FirstWindow();
  }

  bool first_iteration = true;
  while (current_iteration <= kMaxIterations) {
    if (search_style == STYLE_MODERN) modern::OrderRootMoves(!first_iteration);
    first_iteration = false;
    if (trace_depth) {
      std::printf("==================================\n");
      std::printf("=      search iteration %2d       =\n", current_iteration);
      std::printf("==================================\n");
    }
    std::memset(root_started, 0, sizeof root_started);
    fail_high_flag = 0;
    fail_low_flag = 0;
    selective_depth = 0;
    if (nodes_full != 0) RecomputeCheckInterval();

    int value = root_score;
    int delta = FirstWindow();
    if (!time_stop && !search_aborted) {
      for (;;) {
        value = RootSearch(root_window_low, root_window_high, side, PLY * current_iteration, 1);
        if (time_stop || search_aborted) break;
        if (value >= root_window_high) {
          fail_high_flag = 1;
          root_window_low = root_score = root_window_high - 1;
          root_window_high = WidenedBound(root_window_high, 1, &delta);
          root_started[0] = 0;
          continue;
        }
        if (value <= root_window_low && !fail_high_flag) {
          std::memset(root_started, 0, sizeof root_started);
          fail_low_flag = 1;
          root_window_low = root_score = WidenedBound(root_window_low, -1, &delta);
          obvious_move = 0;
          if (SearchNodes() > static_cast<uint64_t>(noise_nodes) && !search_aborted) PrintFailLow(side, value);
          continue;
        }
        break;
      }
    }
    if (root_window_low < root_score && root_score < root_window_high) last_search_score = root_score;

    if (IterationSolved()) consecutive_solved++;
    else consecutive_solved = 0;

    if (!search_aborted) {
      const bool print = SearchNodes() > static_cast<uint64_t>(noise_nodes) ||
                         consecutive_solved >= early_exit_count || value > MATE_BOUND ||
                         principal_line[1].line_source == 2;
      if (print) {
        BuildRootLineText(side, false, true, last_line_text);
        PrintIterationEnd(value);
      } else {
        StoreRootLine(side);
      }
    }

    root_window_low = root_score = value - FirstWindow();
    root_window_high = value + FirstWindow();

    if (current_iteration > 1 && value > MATE_BOUND && value > expected_mate && MateIsFinal(value)) break;
    if (fixed_depth && current_iteration >= fixed_depth) break;
    if (time_stop || search_aborted) break;
    if (think_active && SearchElapsed() >= static_cast<uint32_t>(target_time)) break;
    if (consecutive_solved >= early_exit_count) break;
    current_iteration++;
  }

  search_end_time = ClockNow(use_elapsed_time);
  const uint32_t cpu_elapsed = ClockNow(0) - search_start_cpu;
  const uint32_t wall_elapsed = search_end_time - search_start_time;
  cpu_percent =
      wall_elapsed ? static_cast<int>(std::min<uint64_t>(100, 100ULL * cpu_elapsed / wall_elapsed)) : 100;
  if (wall_elapsed > 100)
    measured_speed = static_cast<int>(100 * SearchNodes() / std::max<uint32_t>(cpu_elapsed, 1));
  if (nodes_evals == 0) nodes_evals = 1;
  const bool stopped_by_input = search_aborted && !time_stop;
  if (!stopped_by_input && !puzzle_active) PrintStatistics(side);
  search_end_time = ClockNow(use_elapsed_time);
  // A search abandoned before it finished any root move found no line of its own:
  // what principal_line[1] holds then was left by an earlier search, perhaps of
  // another position. The first root move, the best by the ordering, stands in.
  if (!IsRootMove(principal_line[1])) {
    LineRecord& line = principal_line[1];
    line.path[1] = move_list_start[1][0];
    line.line_end = 1;
    line.line_source = 0;
    line.line_depth = 0;
  }
  principal_line[0] = principal_line[1];
  return last_search_score;
}
