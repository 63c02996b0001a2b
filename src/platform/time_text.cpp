/*
 * Formats hundredths of a second by splitting off hours, minutes or seconds, and today's local
 * date; the static buffers call for one thread at a time.
 */
#include "platform/time_text.h"

#include <cstdio>
#include <ctime>

const char* FormatTime(uint32_t time) {
  static char text[32];
  // From one minute on the hundredths are dropped: 12345 gives 2 minutes and 123 % 60 = 3 seconds.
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
  // 360000 hundredths make an hour: 450000 gives 1 hour and 75 % 60 = 15 minutes.
  std::snprintf(text, sizeof text, "%3u:%02u", time / 360000, (time / 6000) % 60);
  return text;
}

const char* TodayDate() {
  // Room for any value the fields can hold, so that no date is ever cut.
  static char date[48];
  const std::time_t now = std::time(nullptr);
  const std::tm* today = std::localtime(&now);
  if (!today) return "????.??.??";
  std::snprintf(date, sizeof date, "%4d.%02d.%02d", today->tm_year + 1900, today->tm_mon + 1, today->tm_mday);
  return date;
}
