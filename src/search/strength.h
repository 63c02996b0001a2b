// Play at a limited strength, for a front end's UCI_Elo and the elo command: a
// player of that rating looks less deep and is less sure of which of its few
// best lines is the best. The search stops at the rating's depth and picks among
// its best lines by their scores blurred with noise, never one that loses more
// than the rating's margin against the best.
#pragma once

#include <cstdint>

constexpr int LEAST_ELO = 1350;
constexpr int MOST_ELO = 2850;

struct StrengthPlan {
  int depth;   // the last iteration searched
  int lines;   // the best lines it chooses among
  int spread;  // the noise on each line's score (its standard deviation), in millipawns
  int margin;  // no line more than this below the best is chosen, in millipawns
};

// The plan of a rating (held within LEAST_ELO..MOST_ELO).
StrengthPlan PlanForElo(int elo);

// The line a player of the plan picks among count lines with these scores, best
// first (the root side's view); random draws come from *state, which moves on.
int PickLine(const StrengthPlan& plan, const int* scores, int count, uint64_t* state);

// The state of the draws of the program's own picks, seeded once from the clock.
uint64_t* StrengthDraws();
