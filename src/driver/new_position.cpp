// What the layers above the board forget when a new position is set up.
#include "board/new_position.h"
#include "book/book.h"
#include "book/learn_book.h"
#include "driver/globals.h"
#include "eval/evaluate.h"
#include "eval/phase.h"
#include "search/iterate.h"
#include "search/killers.h"

void ResetEvaluationState(int opening) {
  phase_opening = opening ? 1 : 0;
  phase_middle = opening ? 0 : 1;
  phase_end = 0;
  EvalState& eval = MainWorker().eval;
  eval.max_king_swing = 1000;
  eval.max_piece_swing = 1000;
}

void ResetGameStateForNewPosition() {
  ClearKillersAndHistory(MainWorker());
  // A line remembered from another position would only seed bogus moves.
  last_line.line_end = 0;
  last_line.line_depth = 0;
  moves_since_book = 0;
  ResetBookLearning();
  forced_root_move = 0;
  position_just_set = 1;
}
