// Reading a clock time typed by a person.
#pragma once

// Minutes in a text of numbers joined by ':' in base 60, the last being minutes
// ("90" and "1:30" are both 90). Other characters are reported and skipped.
int ReadClockText(const char* text);
