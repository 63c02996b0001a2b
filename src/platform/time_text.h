// Times in hundredths of a second as the program prints them. Each returns a
// buffer of its own that its next call overwrites.
#pragma once

#include <cstdint>

const char* FormatTime(uint32_t time);       // "%3u:%02u" above 59.99 s, else "%6.2f"
const char* FormatTimeShort(uint32_t time);  // "%u:%02u" above 59.99 s, else "%6.2f"
const char* FormatClock(uint32_t time);      // hours and minutes, "%3u:%02u"
const char* TodayDate();                     // the local date as PGN writes it, "YYYY.MM.DD"
