// Tests of a toolkit position: can it arise in a game, and is the game over.
#pragma once

#include "epdkit/epd_position.h"

// One king a side, no more men than a game allows (at most 16 a side, promoted
// men only in place of missing pawns), no pawn on the first or last rank, the
// side not to move not in check, and an en-passant target only behind a pawn
// that has just made its double step.
bool EPDIsLegal(const EPDPosition& pos);
bool EPDIsCheckmate(const EPDPosition& pos);
bool EPDIsStalemate(const EPDPosition& pos);
// Neither side can ever mate: bare kings, a single minor man, or bishops that
// all stand on squares of one colour.
bool EPDIsInsufficient(const EPDPosition& pos);
