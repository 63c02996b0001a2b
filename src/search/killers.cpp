#include "search/killers.h"

#include <cstring>

Move killer_first[PLY_ARRAY_SIZE];
Move killer_second[PLY_ARRAY_SIZE];
int killer_first_count[PLY_ARRAY_SIZE];
int killer_second_count[PLY_ARRAY_SIZE];
int history_score[2][4096];

void ClearKillersAndHistory() {
  std::memset(history_score, 0, sizeof history_score);
  std::memset(killer_first, 0, sizeof killer_first);
  std::memset(killer_second, 0, sizeof killer_second);
  std::memset(killer_first_count, 0, sizeof killer_first_count);
  std::memset(killer_second_count, 0, sizeof killer_second_count);
}
