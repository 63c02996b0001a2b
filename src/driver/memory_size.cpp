/*
 * Parses digits and an optional binary suffix, storing a result only once the whole text is
 * accepted.
 */
#include "driver/memory_size.h"

#include <cctype>

bool ReadMemorySize(const char* text, uint64_t* bytes) {
  while (*text == ' ' || *text == '\t') text++;
  if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  uint64_t number = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); text++) {
    number = number * 10 + static_cast<uint64_t>(*text - '0');
    // Clamping after each digit keeps the next product below 2^54, so long digit strings cannot
    // wrap.
    if (number > MAX_MEMORY_SIZE) number = MAX_MEMORY_SIZE;
  }
  int shift = 0;
  switch (std::toupper(static_cast<unsigned char>(*text))) {
    case 'K': shift = 10; break;
    case 'M': shift = 20; break;
    case 'G': shift = 30; break;
    case 'T': shift = 40; break;
    default: break;
  }
  if (shift) text++;
  // In "64B" shift stays 0, so the B remains and is refused below.
  if (shift && (*text == 'B' || *text == 'b')) text++;
  if (*text) return false;
  *bytes = number > (MAX_MEMORY_SIZE >> shift) ? MAX_MEMORY_SIZE : number << shift;
  return true;
}
