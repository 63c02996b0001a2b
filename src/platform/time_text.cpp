/*
 * Turns hundredths of a second into text: 5999 still prints as 59.99, while 6000 switches to
 * minutes and seconds, 1:00, and drops the fraction.
 */
#include "platform/time_text.h"

#include <cstdio>

const char* FormatTime(uint32_t time) {
  static char text[32];
  if (time > 5999) std::snprintf(text, sizeof text, "%3u:%02u", time / 6000, (time / 100) % 60);
  else std::snprintf(text, sizeof text, "%6.2f", time / 100.0);
  return text;
}

const char* FormatTimeShort(uint32_t time) {
  static char text[32];
  if (time > 5999) std::snprintf(text, sizeof text, "%u:%02u", time / 6000, (time / 100) % 60);
  else std::snprintf(text, sizeof text, "%6.2f", time / 100.0);
  return text;
}

const char* FormatClock(uint32_t time) {
  static char text[32];
  // 4530000 gives 12 hours and 755 % 60 = 35 minutes, "12:35".
  std::snprintf(text, sizeof text, "%3u:%02u", time / 360000, (time / 6000) % 60);
  return text;
}
