// The two services of the search that the evaluation calls. The evaluation only
// names them; the search provides them (search/draw.cpp, search/transposition.cpp).
// The draw value stays a call rather than a value handed over at the start of a
// search: it reads the opponent's clock, which a front end's "otim" updates while
// a ponder search runs.
#pragma once

// The draw value from root_side's point of view (contempt by phase and clock).
int DrawValue();

// Drops every stored score of the transposition table, keeping its moves: the
// evaluation asks for it when the game phase or the root side changes.
void SoftClearHashTables();
