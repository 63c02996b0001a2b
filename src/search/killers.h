// Move-ordering memory kept between nodes: killer moves per ply and the history table.
#pragma once

#include <cstdint>

#include "board/types.h"

// Two killer moves per ply with their hit counts.
extern Move killer_first[PLY_ARRAY_SIZE];
extern Move killer_second[PLY_ARRAY_SIZE];
extern int killer_first_count[PLY_ARRAY_SIZE];
extern int killer_second_count[PLY_ARRAY_SIZE];
// history_score[side][from * 64 + to]: how often a quiet move caused a cut-off.
extern int history_score[2][4096];
// Counts the credits to history_score in the search, so that the move selector
// knows when the scores it ranked a node's moves by may have moved.
extern uint64_t history_credits;

// Forgets the killers and the history, as for a new position.
void ClearKillersAndHistory();

// Credits the move that cut off at ply (ply_move[ply]): history by depth squared,
// and the killers of the ply. Captures and promotions are not credited.
void RecordGoodMove(int ply, int depth, Side side);
// The same for the best move of a node with an exact score (slot ply of its line).
void RecordGoodMoveFromLine(int ply, int depth, Side side);
// Credits one quiet move; both entry points above come here.
void CreditGoodMove(Move move, int ply, int depth, Side side);
// After the program's move: every history counter divided by 256, killer counts zeroed.
void AgeHistoryAndKillerCounts();
// Before and after pondering: every killer move and count zeroed.
void ClearKillers();
