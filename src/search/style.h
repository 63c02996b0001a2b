// The search styles: the default classic rules, or the modern pruning, reduction,
// ordering and clock rules. Evaluation, output and commands are shared.
// A search takes its style's entry points once, when it starts.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/limits.h"
#include "search/time_manager.h"

struct Worker;

constexpr int STYLE_CLASSIC = 0;
constexpr int STYLE_MODERN = 1;

// The style the next search uses; set by the style command (console and xboard
// mode). A UCI mode sets it through its option Style, with the same two names.
extern int search_style;

// What the root and the iterations do that depends on the style.
struct SearchStyle {
  // The value of a root move made at ply 1, searched to depth (1/60 ply) below it
  // with the window (alpha, beta) of the root side.
  int (*root_child)(Worker& w, int alpha, int beta, Side side, int depth);
  // The reduction of a root move searched after searched others (0: none); its
  // re-search at full depth follows when the reduced search beats alpha.
  int (*root_reduction)(const Worker& w, Move move, int searched, int depth);
  // Before each iteration (first: the search's first); after each root move's search.
  void (*before_iteration)(Worker& w, bool first);
  void (*after_root_move)(Worker& w, Move move, uint64_t nodes);
  // The half-width of the root window at the start of an iteration, and the bound
  // a failed side moves out to (delta grows as it goes).
  int first_window;
  int (*widened_bound)(int bound, int direction, int* delta);
  // A mate found at the end of an iteration ends the search.
  bool (*mate_is_final)(int value, int iteration);
  // Helpers search beside the first worker when threads are set.
  bool uses_threads;
  // The style evaluates with the network, whose accumulators follow its moves.
  bool uses_network;
  // The clock: the budget of a search, the check inside it (1: stop now), and
  // after an iteration of the program's own move whether the search ends there.
  TimeBudget (*allocate_time)(const SearchLimits& limits, int search_kind, bool obvious);
  int (*time_up)(Worker& w, int variant);
  bool (*iteration_ends_search)(Worker& w, int value);
};

// The entry points of a style (STYLE_CLASSIC or STYLE_MODERN).
const SearchStyle& StyleOf(int style);

// The style's name ("classic" or "modern").
const char* SearchStyleName(int style);
// The style a name selects, or -1 for a name that is neither.
int SearchStyleFromName(const char* name);
