// The modern search style below the root: principal-variation alpha-beta with
// the pruning and reduction rules of today's open engines, each a named step,
// and a quiescence search with the table, exchange pruning and check evasions.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/worker.h"

namespace modern {

// Searches side's position at ply (>= 2) to depth (1/60 ply), fail-soft: a
// result at or below alpha is an upper bound, at or above beta a lower bound, and
// either may lie outside the window (0 when the search is abandoned). Like the
// classic search it leaves the line from this node in principal_line[ply - 1]
// when the result is strictly inside the window. do_null = false forbids a null
// move here.
int Search(Worker& w, int alpha, int beta, Side side, int depth, int ply, bool do_null);
// The reduction (1/60 ply) of a root move searched after searched others, to
// depth; the move is made and its check recorded at ply 2.
int RootReduction(const Worker& w, Move move, int searched, int depth);
// The nodes an iteration spent below a root move, noted as it goes; before the
// next iteration the root moves after the first are put in order of them (the
// notes are only dropped at the first iteration of a search).
void NoteRootNodes(Worker& w, Move move, uint64_t nodes);
void OrderRootMoves(Worker& w, bool use_notes);
// The capture search of the modern style, with the same result rules.
int Quiesce(Worker& w, int alpha, int beta, Side side, int ply);

}  // namespace modern
