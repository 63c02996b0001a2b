/*
 * Formats twice: a pass over a copy of args measures the text, then args itself fills the string.
 */
#include "platform/formatted.h"

#include <cstdio>

std::string FormattedText(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}
