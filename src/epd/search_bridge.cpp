/*
 * Runs the program's search on behalf of the glue commands and converts its scores to EPD values.
 * A forced move is answered from the toolkit's move list alone; otherwise SearchGame runs. Either
 * way the line and score are left in last_line and last_line_score.
 */
#include "epd/search_bridge.h"

#include "board/types.h"
#include "driver/activity.h"
#include "driver/search_start.h"
#include "epd/bridge.h"
#include "search/iterate.h"
#include "search/search_state.h"

namespace {

constexpr int kMate = 262144;
// Program piece codes by toolkit kind.
constexpr int kProgramCode[7] = {EMPTY, PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};

}  // namespace

SearchResult GlueSearch(int side) {
  EPDMoveList list;
  EPDGenerateLegal(glue_position, list);
  SearchResult result;
  if (list.count == 1) {
    EPDMarkMates(glue_position, list);
    const EPDMove& only = list.moves[0];
    const Move move = MakeMove(only.from, only.to, kProgramCode[EPDKindOf(only.man)],
                               only.captured ? kProgramCode[EPDKindOf(only.captured)] : 0,
                               only.promotion ? kProgramCode[EPDKindOf(only.promotion)] : 0);
    // A forced mating move scores 262142, which EpdCentipawns turns into 32766.
    result.score = (only.flags & EPD_MOVE_MATES) ? kMate - 2 : 0;
    result.line.path[1] = move;
    result.line.line_source = 0;
    result.line.line_end = 1;
    result.line.line_depth = 1;
  } else {
    // Put back after the search, so callers find the toolkit's position unchanged.
    const EPDPosition kept = glue_position;
    result = SearchGame(side, GameSearchLimits());
    glue_position = kept;
  }
  last_line = result.line;
  last_line_score = result.score;
  return result;
}

// Plies become whole moves by integer division: 262141, three plies from kMate, gives 32766, and
// -262142 gives -32765. An ordinary 1259 gives 125.
int EpdCentipawns(int value) {
  if (value >= kMate - 65) return 32768 - 2 * ((kMate - value) / 2);
  if (value <= -(kMate - 65)) return 2 * ((value + kMate) / 2) - 32767;
  return value / 10;
}
