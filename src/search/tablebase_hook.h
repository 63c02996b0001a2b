// What the modern search asks of the endgame tablebases. Provided by the epd
// glue (epd/search_tables.cpp), which maps the class files of the tablebase
// folder at start-up; the look-up is cheap enough for every node and safe for
// several search threads at once.
#pragma once

#include "board/position.h"
#include "board/types.h"
#include "eval/score.h"
#include "search/draw.h"
#include "search/worker.h"

// The most men besides the kings of a class the tables hold, -1 when they hold
// none: a position with more men is never looked up.
extern int tablebase_men;

// The tables' value of pos with side to move at ply, in the files' encoding
// (32768 - 2n: side mates in n moves; 2n - 32767: it is mated in n; 0: a draw).
// False when they do not hold it: its class is missing, or a castling or
// en-passant right is open at ply.
bool ProbeTablebase(const Position& pos, int ply, Side side, int* stored);

// The search score at ply of the position's table value, seen by side: a mate
// at the table's distance from this ply, or the draw value. Every probe and
// every hit is counted in the worker's statistics.
inline bool TablebaseScore(Worker& w, int ply, Side side, int* score) {
  if (w.pos.TotalPieces - 2 > tablebase_men) return false;
  w.counters.tb_probes++;
  int stored;
  if (!ProbeTablebase(w.pos, ply, side, &stored)) return false;
  w.counters.tb_probes_successful++;
  const int plies = 32767 - (stored < 0 ? -stored : stored);
  *score = stored > 0 ? MATE - (ply + plies) : stored < 0 ? ply + plies - MATE : SideDrawValue(side);
  return true;
}
