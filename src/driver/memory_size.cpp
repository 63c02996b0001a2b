#include "driver/memory_size.h"

#include <cctype>
#include <cstring>

uint64_t ReadMemorySize(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  if (*text == '+') text++;
  uint64_t bytes = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); text++) {
    bytes = bytes * 10 + static_cast<uint64_t>(*text - '0');
    if (bytes > MAX_MEMORY_SIZE) bytes = MAX_MEMORY_SIZE;
  }
  uint64_t scale = 1;
  if (std::strpbrk(text, "Kk")) scale = 1024;
  if (std::strpbrk(text, "Mm")) scale = 1048576;
  return bytes > MAX_MEMORY_SIZE / scale ? MAX_MEMORY_SIZE : bytes * scale;
}
