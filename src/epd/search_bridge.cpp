/*
 * Supplies the principal line and score for the toolkit's current position and converts scores to
 * EPD values. GlueSearch leaves both in last_line and last_line_score, whether it searched or
 * built the line itself.
 */
#include "epd/search_bridge.h"

#include "board/types.h"
#include "epd/bridge.h"
#include "search/iterate.h"
#include "search/search_state.h"

namespace {

constexpr int kMate = 262144;
// Program piece codes by toolkit kind.
constexpr int kProgramCode[7] = {EMPTY, PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};

}  // namespace

int GlueSearch(int side, int kind) {
  EPDMoveList list;
  EPDGenerateLegal(glue_position, list);
  int value;
  if (list.count == 1) {
    EPDMarkMates(glue_position, list);
    // A forced move needs no search: a one-move line is built by hand, scored as mate in one or as
    // 0.
    const EPDMove& only = list.moves[0];
    const Move move = MakeMove(only.from, only.to, kProgramCode[EPDKindOf(only.man)],
                               only.captured ? kProgramCode[EPDKindOf(only.captured)] : 0,
                               only.promotion ? kProgramCode[EPDKindOf(only.promotion)] : 0);
    value = (only.flags & EPD_MOVE_MATES) ? kMate - 2 : 0;
    principal_line[0].path[1] = move;
    principal_line[0].line_source = 0;
    principal_line[0].line_end = 1;
    principal_line[0].line_depth = 1;
  } else {
    // The caller gets the toolkit position back unchanged, whatever the search does to it.
    const EPDPosition kept = glue_position;
    value = IterativeDeepen(side, kind);
    glue_position = kept;
  }
  last_line = principal_line[0];
  last_line_score = value;
  return value;
}

int EpdCentipawns(int value) {
  // Mate in one, 262142, gives 32768 - 2 = 32766; being mated in one, -262141, gives 2 - 32767 =
  // -32765. Outside the mate range 1500 becomes 150.
  if (value >= kMate - 65) return 32768 - 2 * ((kMate - value) / 2);
  if (value <= -(kMate - 65)) return 2 * ((value + kMate) / 2) - 32767;
  return value / 10;
}
