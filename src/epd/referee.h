// Referee mode: the program plays a game for an outside referee program that
// talks through two pipe files, base.pc0 (written here) and base.pc1 (read).
#pragma once

#include "epdkit/epd_record.h"

// Acts on one referee record (its refcom word) and fills reply when there is
// one to send; clears keep_going to end the referee loop.
bool RefereeHandler(const EPDRecord& record, EPDRecord& reply, int& keep_going);

// The epdcomm command.
bool EpdRefereeMode();
