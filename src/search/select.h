// Move selection: the next move of a node, generated lazily in phases so that an
// early cut-off saves generating and ordering the rest.
#pragma once

#include "board/position.h"
#include "board/types.h"
#include "search/worker.h"

// Phases of the selector, and the value it returns for a move taken in them.
constexpr int PHASE_TABLE_MOVE = 1;
constexpr int PHASE_GEN_CAPTURES = 2;
constexpr int PHASE_GOOD_CAPTURES = 3;
constexpr int PHASE_KILLER_FIRST = 4;
constexpr int PHASE_KILLER_SECOND = 5;
constexpr int PHASE_GEN_QUIET = 6;
constexpr int PHASE_EVASION_TABLE_TRIED = 7;
constexpr int PHASE_HISTORY_FIRST = 8;
constexpr int PHASE_HISTORY_MORE = 9;
constexpr int PHASE_REMAINING = 10;
constexpr int PHASE_ROOT = 11;

// Next move of a node not in check (or of the root in phase 11) into ply_move[ply];
// returns the phase it came from, 0 when no move is left.
int SelectMove(Worker& w, int depth, int ply, Side side);
// Next reply to check into ply_move[ply]: 1 for the table move, 10 for the others.
int SelectEvasion(Worker& w, int ply, Side side);

// Ordering key of a capture in b: the victim's value less the attacker's when
// that is positive, otherwise the exchange value.
int CaptureKey(const BoardStateRecord& b, Move move, Side side);
// The next history pick of the node at ply (its list from move_list_start[ply]),
// picks being how many it may still make (at most HISTORY_PICKS) and first_pick
// set at its first: the nonzero slot with the greatest positive history score,
// the earlier on ties, or nullptr when no slot has a positive score.
Move* BestHistorySlot(Worker& w, int ply, Side side, int picks, bool first_pick);
// Sorts moves with their keys, highest first; equal keys keep their order.
void SortByKey(Move* moves, int* keys, int count);
