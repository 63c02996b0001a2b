// Small text helpers shared by every layer.
#pragma once

#include <cstddef>
#include <cstring>

// Copies source into destination (size bytes), cut to fit and always terminated.
inline void CopyText(char* destination, size_t size, const char* source) {
  size_t length = std::strlen(source);
  if (length >= size) length = size - 1;
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}
