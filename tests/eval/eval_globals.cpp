// Puts back, after each test, the settings an evaluation test changed, so that
// tests elsewhere in the binary see the program's defaults.
#include <gtest/gtest.h>

#include "eval/eval_support.h"

namespace {

// Copies the evaluation settings into one shared record and writes them back when the test ends.
// The saved flag links the two halves: SaveEvaluationGlobals sets it, OnTestEnd does nothing
// without it and clears it, so the next test takes a fresh copy. A setting changed before the save
// call is kept as changed.
struct SavedGlobals {
  bool saved = false;
  int fixed_draw_score, draw_score, root_side, full_move_number;
  int phase_opening, phase_middle, phase_end, test_mode;
  int clock_increment, tournament_mode, opponent_clock;
  int max_king_swing, max_piece_swing;
  size_t pawn_entries;
} saved_globals;

class RestoreEvaluationGlobals : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    SavedGlobals& s = saved_globals;
    if (!s.saved) return;
    fixed_draw_score = s.fixed_draw_score;
    draw_score = s.draw_score;
    root_side = s.root_side;
    full_move_number = s.full_move_number;
    phase_opening = s.phase_opening;
    phase_middle = s.phase_middle;
    phase_end = s.phase_end;
    test_mode = s.test_mode;
    clock_increment = s.clock_increment;
    tournament_mode = s.tournament_mode;
    opponent_clock = s.opponent_clock;
    Eval().max_king_swing = s.max_king_swing;
    Eval().max_piece_swing = s.max_piece_swing;
    // The size is passed in bytes, hence the multiplication; an unchanged entry count skips the
    // resize.
    if (pawn_hash.count != s.pawn_entries) ResizePawnHashTable(s.pawn_entries * sizeof(PawnHashEntry));
    s.saved = false;
  }
};

// Initializing this constant registers the listener, which GoogleTest's list then owns and
// deletes.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreEvaluationGlobals);
  return true;
}();

}  // namespace

void SaveEvaluationGlobals() {
  SavedGlobals& s = saved_globals;
  // PrepareEvaluation may run several times in one test; a later call must not overwrite the first
  // copy with changed values.
  if (s.saved) return;
  // The values are matched to fields by position, so both orders must agree; swapped ints would
  // still compile.
  s = SavedGlobals{true,
                   ::fixed_draw_score,
                   ::draw_score,
                   ::root_side,
                   ::full_move_number,
                   ::phase_opening,
                   ::phase_middle,
                   ::phase_end,
                   ::test_mode,
                   ::clock_increment,
                   ::tournament_mode,
                   ::opponent_clock,
                   Eval().max_king_swing,
                   Eval().max_piece_swing,
                   pawn_hash.count};
}
