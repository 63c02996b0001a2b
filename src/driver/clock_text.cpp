#include "driver/clock_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/output.h"
#include "platform/problem.h"

namespace {

// Readings beyond a hundred thousand minutes are held there, so that absurdly long
// texts cannot overflow.
constexpr long long kLimit = 100000;

long long Capped(long long v) { return v > kLimit ? kLimit : v; }

}  // namespace

int ReadClockText(const char* text) {
  long long accumulated = 0;
  long long current = 0;
  for (const char* p = text; *p; p++) {
    if (*p >= '0' && *p <= '9') {
      current = Capped(current * 10 + (*p - '0'));
    } else if (*p == ':') {
      accumulated = Capped(accumulated * 60 + current);
      current = 0;
    } else {
      LogProblem("illegal character in time, please re-enter\n");
    }
  }
  return static_cast<int>(Capped(accumulated * 60 + current));
}

int BaseTimeHundredths(const char* text) {
  char* rest = nullptr;
  const long long minutes = std::clamp<long long>(std::strtoll(text, &rest, 10), 0, kLimit);
  const long long seconds =
      *rest == ':' ? std::clamp<long long>(std::strtoll(rest + 1, nullptr, 10), 0, kLimit * 60) : 0;
  return static_cast<int>(std::min(minutes * 6000 + seconds * 100, kLimit * 6000));
}

int IncrementHundredths(const char* text) {
  const double seconds = std::strtod(text, nullptr);
  // Negative, absurd and non-numbers ("nan") come to no increment or the most.
  if (!(seconds > 0)) return 0;
  return static_cast<int>(std::lround(std::min<double>(seconds, kLimit) * 100));
}
