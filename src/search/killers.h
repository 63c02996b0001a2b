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

// Forgets the killers and the history, as for a new position.
void ClearKillersAndHistory();
