#include "driver/clock_text.h"

#include "platform/output.h"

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
      LogPrint(0, "illegal character in time, please re-enter\n");
    }
  }
  return static_cast<int>(Capped(accumulated * 60 + current));
}
