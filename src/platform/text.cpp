/*
 * Parses a whole string as a decimal number, allowing blanks on both sides, and writes the result
 * only after every check has passed.
 */
#include "platform/text.h"

#include <cerrno>
#include <cstdlib>

bool ReadWholeNumber(const char* text, long least, long most, long* value) {
  if (!text) return false;
  while (*text == ' ' || *text == '\t') text++;
  if (!*text) return false;
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  while (*end == ' ' || *end == '\t') end++;
  if (*end || errno == ERANGE || number < least || number > most) return false;
  *value = number;
  return true;
}
