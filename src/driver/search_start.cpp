#include "driver/search_start.h"

#include "board/game.h"
#include "driver/activity.h"
#include "driver/globals.h"
#include "driver/ponder.h"
#include "platform/output.h"
#include "search/clocks.h"

uint8_t think_active = 0;
uint8_t ponder_active = 0;
int analysis_active = 0;
int puzzle_active = 0;
int annotation_active = 0;
int fixed_depth = 0;
int fixed_move_time = 0;
LineRecord last_line;
int last_line_score = 0;
int last_search_score = 0;
int last_move_from_book = 0;
Move forced_root_move = 0;
Move opponent_last_move = 0;
SearchResult last_search;
char last_line_text[LINE_TEXT_SIZE] = "";

SearchLimits GameSearchLimits() {
  SearchLimits limits;
  limits.depth = fixed_depth;
  limits.move_time = fixed_move_time;
  limits.own_move = think_active != 0;
  limits.ponder = ponder_active != 0;
  limits.analysis = analysis_active != 0;
  limits.annotation = annotation_active != 0;
  limits.puzzle = puzzle_active != 0;
  limits.clock = GameClock(xboard_mode || ics_mode || uci_mode, xboard_mode || uci_mode, ponder_enabled != 0);
  limits.move_number = full_move_number;
  limits.opponent_last_move = opponent_last_move;
  limits.previous_score = last_search_score;
  limits.seed = last_line;
  limits.seed_score = last_line_score;
  limits.only_move = static_cast<int>(forced_root_move);
  return limits;
}

const SearchResult& SearchGame(Side side, const SearchLimits& limits) {
  last_search = RunSearch(BoardState, side, limits);
  last_search_score = last_search.last_score;
  if (last_search.book_move >= 0) last_move_from_book = last_search.book_move;
  return last_search;
}
