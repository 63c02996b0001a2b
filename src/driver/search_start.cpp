/*
 * Turns the program's mode flags, settings and clocks into limits for a search, runs it on the
 * game's position and keeps the outcome in globals. GameSearchLimits returns a copy that the
 * caller may adjust before the search. SearchGame stores the whole result, while ScorePlayedMove
 * narrows the limits to one move and stores just the score. Either way last_search_score feeds the
 * limits gathered next.
 */
#include "driver/search_start.h"

#include <algorithm>

#include "board/game.h"
#include "driver/activity.h"
#include "driver/game_dialogue.h"
#include "driver/globals.h"
#include "driver/ponder.h"
#include "platform/output.h"
#include "platform/pin.h"
#include "search/clocks.h"

uint8_t think_active = 0;
uint8_t ponder_active = 0;
int analysis_active = 0;
int puzzle_active = 0;
int annotation_active = 0;
int fixed_depth = 0;
int fixed_move_time = 0;
int analysis_lines = 1;
int strength_elo = 0;
LineRecord last_line;
int last_line_score = 0;
int last_search_score = 0;
int last_move_from_book = 0;
Move forced_root_move = 0;
Move opponent_last_move = 0;
SearchResult last_search;
char last_line_text[LINE_TEXT_SIZE] = "";

namespace {

// The short search that scores a move played unsearched.
constexpr int kPlayedMoveDepth = 8;
constexpr uint64_t kPlayedMoveNodes = 20000;

}  // namespace

SearchLimits GameSearchLimits() {
  SearchLimits limits;
  limits.depth = fixed_depth;
  limits.move_time = fixed_move_time;
  limits.own_move = think_active != 0;
  limits.ponder = ponder_active != 0;
  limits.analysis = analysis_active != 0;
  limits.annotation = annotation_active != 0;
  limits.puzzle = puzzle_active != 0;
  // Several lines are for analysis; a limited strength is for play.
  limits.lines = analysis_active ? analysis_lines : 1;
  limits.strength_elo = analysis_active || puzzle_active || annotation_active ? 0 : strength_elo;
  limits.clock = GameClock(xboard_mode || ics_mode || uci_mode, xboard_mode || uci_mode, ponder_enabled != 0);
  limits.move_number = full_move_number;
  limits.opponent_last_move = opponent_last_move;
  limits.previous_score = last_search_score;
  limits.seed = last_line;
  limits.seed_score = last_line_score;
  limits.only_move = static_cast<int>(forced_root_move);
  // Runs last, so that it works on filled limits and no assignment above overwrites what it
  // changes.
  Dialogue().RestrictSearch(limits);
  return limits;
}

// The reference is to last_search itself, so the next call changes what it shows.
const SearchResult& SearchGame(Side side, const SearchLimits& limits) {
  last_search = RunSearch(BoardState, side, limits);
  last_search_score = last_search.last_score;
  // A negative book_move leaves last_move_from_book as it was.
  if (last_search.book_move >= 0) last_move_from_book = last_search.book_move;
  return last_search;
}

void ScorePlayedMove(Side side, Move move, int depth) {
  // Its lines are all shown, however small the search.
  const Pin<int> every_line(noise_nodes, 0);
  SearchLimits limits = GameSearchLimits();
  limits.kind = SEARCH_BOOK;
  limits.annotation = true;  // a single root move is searched too
  limits.own_move = limits.ponder = limits.infinite = false;
  // A depth of 5 stays 5, 12 is cut to 8, and 0 or less gives 8.
  limits.depth = depth > 0 ? std::min(depth, kPlayedMoveDepth) : kPlayedMoveDepth;
  limits.nodes = kPlayedMoveNodes;
  limits.strength_elo = 0;
  limits.lines = 1;
  limits.root_moves[0] = move;
  limits.root_move_count = 1;
  // Empties the copied seed line; last_line keeps its own.
  limits.seed.line_end = limits.seed.line_depth = 0;
  // last_search is not assigned here, so it still describes the search that chose the move.
  last_search_score = RunSearch(BoardState, side, limits).score;
}

bool PlayedUnsearched(const SearchResult& result) { return result.book_move != 0 && result.line.line_end >= 1; }
