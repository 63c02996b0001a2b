// The flag characters of book moves: "??" never play, "?" rarely, "=" drawish,
// "!" good, "!!" always, "0".."9" and "A".."F" the user's own, "*" every flag.
#pragma once

constexpr int BOOK_FLAG_NEVER = 1;    // "??"
constexpr int BOOK_FLAG_RARELY = 2;   // "?"
constexpr int BOOK_FLAG_DRAWISH = 4;  // "="
constexpr int BOOK_FLAG_GOOD = 8;     // "!"
constexpr int BOOK_FLAG_ALWAYS = 16;  // "!!"
constexpr int BOOK_FLAGS_ALL = 0xffffff;

// The flags a text of flag characters names; a character outside the set prints
// "unknown book mask character -%c- ignored." and adds nothing.
int BookFlagsFromText(const char* text);

// The two characters shown for the first of "??", "?", "=", "!", "!!" in flags,
// or two blanks when none is there.
const char* BookFlagMark(int flags);

// The mark of BookFlagMark followed, when flags hold user flags, by "/" and their
// characters; out must hold at least 32 bytes.
void BookFlagText(int flags, char* out);
