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

// The whole of text as a decimal number within [least, most]: false (value
// untouched) for an empty text, other characters, or a number out of range.
bool ReadWholeNumber(const char* text, long least, long most, long* value);
