// Shared set-up for the search tests: tables built, hash tables allocated and
// empty, ordering memory cleared, the console kept quiet.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/position.h"
#include "board/test_support.h"
#include "driver/globals.h"
#include "eval/pawns.h"
#include "platform/output.h"
#include "search/iterate.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/transposition.h"

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTables();
    if (!pawn_hash_table) ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
    if (trans_table_entries != 1u << 14) SetTransTableEntries(1u << 14);
    saved_verbose_ = verbose_level;
    verbose_level = 0;
    ResetSearchState();
  }
  void TearDown() override {
    verbose_level = saved_verbose_;
    fixed_depth = 0;
    fixed_move_time = 0;
    search_only_move = 0;
  }

  // What a new game forgets, so every search starts from the same state.
  static void ResetSearchState() {
    WipeHashTables();
    ClearKillersAndHistory();
    last_line.line_end = 0;
    last_line.line_depth = 0;
    last_line_score = 0;
    last_search_score = 0;
    expected_mate = 0;
    opponent_last_move = 0;
    solution_count = 0;
    avoid_mode = 0;
    consecutive_solved = 0;
    early_exit_count = 99;
    think_active = 0;
    ponder_active = 0;
    analysis_active = 0;
    xboard_mode = 0;
  }

  // Sets up a position; returns the side to move.
  static int Load(const std::string& fen) {
    SetPosition(fen);
    ply_state[1] = ply_state[0];
    return side_to_move;
  }

  // A fixed-depth search of the position for the side to move.
  static int SearchToDepth(const std::string& fen, int depth) {
    const int side = Load(fen);
    fixed_depth = depth;
    const int score = IterativeDeepen(side, SEARCH_NORMAL);
    fixed_depth = 0;
    return score;
  }

  static Move BestMove() { return principal_line[0].line_end >= 1 ? principal_line[0].path[1] : 0; }

 private:
  int saved_verbose_ = 0;
};
