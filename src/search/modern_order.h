// Move ordering of the modern search style: a staged picker over the ply's slice
// of the shared move buffer, fed by killers, counter moves, the butterfly history
// and the continuation history of the last two plies.
#pragma once

#include <cstdint>

#include "board/types.h"

namespace modern {

// Ordering memory kept between nodes.
extern int16_t butterfly_history[2][4096];               // [side][from + 64 * to]
extern int16_t continuation_history[2][16][64][16][64];  // [plies back - 1][piece][to][piece][to]
extern Move killer_moves[PLY_ARRAY_SIZE][2];
extern Move counter_moves[16][64];            // reply to [piece][to] of the last move
extern int16_t capture_history[2][8][64][8];  // [side][piece][to][captured piece]

// Forgets all of it (a new game); halves the histories (after a move of the game).
void ClearOrdering();
void AgeOrdering();

// A move that captures or promotes.
inline bool IsNoisy(Move move) { return Captured(move) || Promote(move); }

// The history key of a quiet move at ply: butterfly plus both continuation terms.
int QuietHistory(Move move, Side side, int ply);
// One continuation term of a quiet move at ply: after the move made one
// (back = 0) or two (back = 1) plies before; 0 when there is none.
int ContinuationScore(int back, Move move, Side side, int ply);
// A quiet move cut off at ply: it gains, the quiet moves tried before it lose.
void UpdateQuietHistories(Move best, const Move* tried, int tried_count, Side side, int ply, int depth_plies);
// A cutoff at a node of depth_plies: best (0 when the cutoff was quiet) gains in
// the capture history, the captures tried before it lose.
void UpdateCaptureHistory(Move best, const Move* tried, int tried_count, Side side, int depth_plies);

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
void StartPicker(Picker& p, int ply, Side side, Move table, bool in_check, bool captures_only);
// The next pseudo-legal move of the node, 0 when none is left. *stage_out gets the
// stage it came from (a quiet move from the killer, counter or quiet stages).
Move NextMove(Picker& p, int ply, Side side, int* stage_out);

}  // namespace modern
