/*
 * Converts book move flags between text and a bit mask, with the marks in bits 0 to 4 and the user
 * flags from bit 8 up; parsing ORs characters together, while printing shows one mark and then the
 * user flags.
 */
#include "book/book_flags.h"

#include <cstring>

#include "platform/output.h"

int BookFlagsFromText(const char* text) {
  int flags = 0;
  for (const char* p = text; *p; p++) {
    const char c = *p;
    if (c == '?' || c == '!') {
      // A doubled mark is a flag of its own.
      const bool doubled = p[1] == c;
      if (doubled) p++;
      if (c == '?') flags |= doubled ? BOOK_FLAG_NEVER : BOOK_FLAG_RARELY;
      else flags |= doubled ? BOOK_FLAG_ALWAYS : BOOK_FLAG_GOOD;
    } else if (c == '=') {
      flags |= BOOK_FLAG_DRAWISH;
    } else if (c >= '0' && c <= '9') {
      flags |= 256 << (c - '0');
    } else if (c >= 'A' && c <= 'F') {
      // The letters continue after 9, which is bit 17: A is bit 18 and F bit 23.
      flags |= 1 << (18 + c - 'A');
    } else if (c >= 'a' && c <= 'f') {
      flags |= 1 << (18 + c - 'a');
    } else if (c == '*') {
      flags |= BOOK_FLAGS_ALL;
    } else {
      LogPrint(0, "unknown book mask character -%c- ignored.\n", c);
    }
  }
  return flags;
}

const char* BookFlagMark(int flags) {
  if (flags & BOOK_FLAG_NEVER) return "??";
  if (flags & BOOK_FLAG_RARELY) return "? ";
  if (flags & BOOK_FLAG_DRAWISH) return "= ";
  if (flags & BOOK_FLAG_GOOD) return "! ";
  if (flags & BOOK_FLAG_ALWAYS) return "!!";
  return "  ";
}

void BookFlagText(int flags, char* out) {
  std::strcpy(out, BookFlagMark(flags));
  // For flags 2056, which is 8 + 2048, user is 8, so bit 3 is set and the text is "! /3".
  const int user = (flags >> 8) & 0xffff;
  if (!user) return;
  size_t length = std::strlen(out);
  out[length++] = '/';
  for (int bit = 0; bit < 16; bit++)
    if (user & (1 << bit))
      out[length++] = bit < 10 ? static_cast<char>('0' + bit) : static_cast<char>('A' + bit - 10);
  out[length] = '\0';
}
