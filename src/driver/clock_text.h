// Reading a clock time typed by a person.
#pragma once

// The longest clock a front end's reading is taken for: a day, in hundredths.
constexpr int MOST_CLOCK_HUNDREDTHS = 24 * 60 * 60 * 100;

// Minutes in a text of numbers joined by ':' in base 60, the last being minutes
// ("90" and "1:30" are both 90). Other characters are reported and skipped.
int ReadClockText(const char* text);

// A time-control base in hundredths of a second: minutes ("5") or
// minutes:seconds ("0:30", "2:30"), held at a hundred thousand minutes.
int BaseTimeHundredths(const char* text);
// A time-control increment in seconds to the hundredth ("3", "0.1"), in
// hundredths; anything negative or no number is 0.
int IncrementHundredths(const char* text);
