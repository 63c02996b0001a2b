#include "search/strength.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "eval/score.h"
#include "platform/clock.h"
#include "search/search_state.h"

namespace {

// Calibrated points, linear between them, for the modern style with its network:
// at 1400 and 1800 the program scores about half against another engine limited
// to the same rating, 10 s + 0.1 s a game (one depth less at 1400 or 1800 costs
// some 30 %, so the noise sets the finer steps). From 2200 on it plays at its
// full strength, which is about that rating at that speed: one line, no depth
// but the clock's.
struct StrengthPoint {
  int elo;
  StrengthPlan plan;
};
constexpr StrengthPlan kFullStrength{MAX_ITERATIONS, 1, 0, 0};
constexpr StrengthPoint kPoints[] = {
    {1350, {3, 4, 320, 1000}}, {1400, {4, 4, 320, 1000}}, {1800, {10, 4, 50, 275}},
    {2200, kFullStrength},     {2850, kFullStrength},
};

int Between(int a, int b, int num, int den) { return a + ((b - a) * num + den / 2) / den; }

uint64_t NextDraw(uint64_t* state) {
  // xorshift64*
  uint64_t x = *state;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  *state = x;
  return x * 0x2545F4914F6CDD1DULL;
}

// About normal, mean 0 and deviation 1024: the sum of three uniform draws.
int Noise(uint64_t* state) {
  int sum = 0;
  for (int i = 0; i < 3; i++) sum += static_cast<int>(NextDraw(state) >> 53);  // 0..2047
  // Each uniform on 0..2047 has mean 1023.5 and deviation 2048 / sqrt(12).
  return sum - 3071;
}

}  // namespace

StrengthPlan PlanForElo(int elo) {
  elo = std::clamp(elo, LEAST_ELO, MOST_ELO);
  for (size_t i = 1; i < std::size(kPoints); i++) {
    const StrengthPoint& low = kPoints[i - 1];
    const StrengthPoint& high = kPoints[i];
    if (elo > high.elo) continue;
    const int num = elo - low.elo, den = high.elo - low.elo;
    return StrengthPlan{Between(low.plan.depth, high.plan.depth, num, den),
                        Between(low.plan.lines, high.plan.lines, num, den),
                        Between(low.plan.spread, high.plan.spread, num, den),
                        Between(low.plan.margin, high.plan.margin, num, den)};
  }
  return kPoints[std::size(kPoints) - 1].plan;
}

int PickLine(const StrengthPlan& plan, const int* scores, int count, uint64_t* state) {
  if (count <= 1) return 0;
  const int best = scores[0];
  // A mate it found is played; a line that is mated is played only when all are.
  if (best > MATE_BOUND || best < -MATE_BOUND) return 0;
  int pick = 0;
  int64_t pick_value = INT64_MIN;
  for (int i = 0; i < count; i++) {
    if (scores[i] < -MATE_BOUND || scores[i] < best - plan.margin) continue;
    const int64_t value =
        static_cast<int64_t>(scores[i]) * 1024 + static_cast<int64_t>(plan.spread) * Noise(state);
    if (value > pick_value) {
      pick_value = value;
      pick = i;
    }
  }
  return pick;
}

uint64_t* StrengthDraws() {
  static uint64_t state = static_cast<uint64_t>(TickMilliseconds()) * 0x9E3779B97F4A7C15ULL | 1;
  return &state;
}
