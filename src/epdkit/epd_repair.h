// Bringing the move operands of an EPD record into SAN.
#pragma once

#include "epdkit/epd_moves.h"
#include "epdkit/epd_record.h"

// A move given as SAN (marks and annotations allowed) or as coordinates
// ("e2e4", "e7e8q", "e1g1"); false when it names no legal move.
bool EPDDecodeMoveText(const EPDPosition& pos, const char* text, EPDMove& move);

// Rewrites the operands of am, bm, pm and sm as SAN in the record's position,
// and those of pv and sv as SAN along the variation. False when a move does not
// decode; the record is then unchanged.
bool EPDRepairMoves(EPDRecord& record);
