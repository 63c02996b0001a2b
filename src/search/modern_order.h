// Move ordering of the modern search style: a staged picker over the ply's slice
// of the worker's move buffer, fed by killers, counter moves, the butterfly history
// and the continuation history of the last two plies.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/worker.h"

namespace modern {

// Forgets the worker's ordering memory (a new game).
void ClearOrdering(Worker& w);

// A move that captures or promotes.
inline bool IsNoisy(Move move) { return Captured(move) || Promote(move); }

// The history key of a quiet move at ply: butterfly plus both continuation terms.
int QuietHistory(const Worker& w, Move move, Side side, int ply);
// One continuation term of a quiet move at ply: after the move made one
// (back = 0) or two (back = 1) plies before; 0 when there is none.
int ContinuationScore(const Worker& w, int back, Move move, Side side, int ply);
// A quiet move cut off at ply: it gains, the quiet moves tried before it lose.
void UpdateQuietHistories(Worker& w, Move best, const Move* tried, int tried_count, Side side, int ply,
                          int depth_plies);
// A cutoff at a node of depth_plies: best (0 when the cutoff was quiet) gains in
// the capture history, the captures tried before it lose.
void UpdateCaptureHistory(Worker& w, Move best, const Move* tried, int tried_count, Side side, int depth_plies);

// Staged picker. Stages run in order; each hands out moves until it is empty.
enum PickStage : int {
  STAGE_TABLE,
  STAGE_GEN_CAPTURES,
  STAGE_GOOD_CAPTURES,
  STAGE_KILLER_1,
  STAGE_KILLER_2,
  STAGE_COUNTER,
  STAGE_GEN_QUIETS,
  STAGE_QUIETS,
  STAGE_BAD_CAPTURES,
  STAGE_EVASIONS,
  STAGE_DONE,
};

struct Picker {
  int stage;
  bool in_check;
  bool captures_only;  // the quiescence search: table move and captures only
  Move table;
  Move killer1, killer2, counter;
  Move* captures_end;
  Move* end;
  Move* cursor;     // next slot of the sorted quiet moves or evasions
  int quiet_picks;  // quiet moves handed out by selection, before the rest are sorted
};

// Starts the picker of ply; table is the table move (0 for none).
void StartPicker(Worker& w, Picker& p, int ply, Side side, Move table, bool in_check, bool captures_only);
// The next pseudo-legal move of the node, 0 when none is left. *stage_out gets the
// stage it came from (a quiet move from the killer, counter or quiet stages).
Move NextMove(Worker& w, Picker& p, int ply, Side side, int* stage_out);

}  // namespace modern
