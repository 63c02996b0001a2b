// The program's own additive lagged random generator and the Zobrist keys it draws.
#pragma once

#include "board/types.h"

uint32_t LaggedRandom();
uint64_t LaggedRandom64();

// piece_keys[side][type][square] with side 1 = White, 0 = Black.
extern uint64_t piece_keys[2][8][64];
// castle_keys[side][0] = king side, [side][1] = queen side.
extern uint64_t castle_keys[2][2];
// enpassant_keys[target]; entry 0 is never used.
extern uint64_t enpassant_keys[65];
// Added to the book key for the side to move.
extern uint64_t side_keys[2];

// Draws every key table in its fixed order; called once by StartupTables.
void InitZobristKeys();
