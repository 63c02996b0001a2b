// Shared set-up for the board tests: the tables (the board's and, for the tests
// of the layers above, the evaluation's) are built once per process.
#pragma once

#include <string>

#include "board/fen.h"
#include "board/game.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/tables.h"
#include "eval/masks.h"

inline void EnsureTables() {
  static bool built = false;
  if (!built) {
    StartupTables();
    InitEvaluationMasks();
    built = true;
  }
}

// Sets up a FEN-like position text (our dialect: no move counters).
inline void SetPosition(const std::string& text) {
  EnsureTables();
  LoadFenText(text.c_str(), 0);
}

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";
