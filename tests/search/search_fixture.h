// Shared set-up for the search tests: tables built, hash tables allocated and
// empty, ordering memory cleared, the console kept quiet.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/position.h"
#include "board/test_support.h"
#include "driver/console_report.h"
#include "driver/globals.h"
#include "driver/search_start.h"
#include "driver/testsuite.h"
#include "eval/pawns.h"
#include "platform/output.h"
#include "search/control.h"
#include "search/iterate.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "search/worker.h"

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTables();
    if (!pawn_hash.entries) ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
    if (trans_table_entries != 1u << 14) SetTransTableEntries(1u << 14);
    saved_verbose_ = verbose_level;
    verbose_level = 0;
    InstallReporter(&TheConsoleReporter());
    ResetSearchState();
  }
  void TearDown() override {
    verbose_level = saved_verbose_;
    fixed_depth = 0;
    fixed_move_time = 0;
    forced_root_move = 0;
  }

  // What a new game forgets, so every search starts from the same state.
  static void ResetSearchState() {
    WipeHashTables();
    ClearKillersAndHistory(MainWorker());
    last_line.line_end = 0;
    last_line.line_depth = 0;
    last_line_score = 0;
    last_search_score = 0;
    opponent_last_move = 0;
    early_exit_count = 99;
    think_active = 0;
    ponder_active = 0;
    analysis_active = 0;
    xboard_mode = 0;
    Limits() = SearchLimits{};
  }

  // Sets up a position; returns the side to move.
  static int Load(const std::string& fen) {
    SetPosition(fen);
    ply_state[1] = ply_state[0];
    return side_to_move;
  }

  // A fixed-depth search of the game's position for the side to move.
  static int SearchToDepth(const std::string& fen, int depth) {
    const int side = Load(fen);
    SearchLimits limits = GameSearchLimits();
    limits.depth = depth;
    return SearchGame(side, limits).score;
  }

  static Move BestMove() { return last_search.line.line_end >= 1 ? last_search.line.path[1] : 0; }

  // The limits ReadyWorker gives the first worker; a test may change them first.
  static SearchLimits& Limits() {
    static SearchLimits limits;
    return limits;
  }

  // The first worker on the game's position, as a search has it before its
  // iterations (root state at ply 1, root_side, limits, control and style), for
  // the tests that call the parts of the search directly.
  static Worker& ReadyWorker(Side side) {
    Worker& w = MainWorker();
    w.pos = BoardState;
    w.pos.ply_state[1] = w.pos.ply_state[0];
    w.limits = &Limits();
    w.control = &search_control;
    w.style = &StyleOf(search_style);
    w.network.Reset(nnue::CurrentNetwork(), w.pos, 1);
    w.search_aborted = 0;
    search_control.time_stop = 0;
    search_control.stop.store(false);
    root_side = side;
    return w;
  }
  static Worker& W() { return MainWorker(); }

 private:
  int saved_verbose_ = 0;
};
