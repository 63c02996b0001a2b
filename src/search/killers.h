// Move-ordering memory kept between nodes: the classic style's killer moves per
// ply and history table, and the clearing and ageing of both styles' memory.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/worker.h"

// Forgets the killers, the histories and the static-value corrections of both
// styles, as for a new position.
void ClearKillersAndHistory(Worker& w);

// Credits the move that cut off at ply (ply_move[ply]): history by depth squared,
// and the killers of the ply. Captures and promotions are not credited.
void RecordGoodMove(Worker& w, int ply, int depth, Side side);
// The same for the best move of a node with an exact score (slot ply of its line).
void RecordGoodMoveFromLine(Worker& w, int ply, int depth, Side side);
// Credits one quiet move; both entry points above come here.
void CreditGoodMove(Worker& w, Move move, int ply, int depth, Side side);
// After every turn: every history counter divided by 256, killer counts zeroed.
void AgeHistoryAndKillerCounts(Worker& w);
// Before and after pondering: every killer move and count zeroed.
void ClearKillers(Worker& w);
