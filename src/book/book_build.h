// Building a book file from games in PGN: every move up to a ply limit becomes a
// record keyed by the position it leads to, counted by the game's result.
#pragma once

#include <cstdio>

#include "book/book_file.h"

constexpr int BOOK_DEFAULT_MAXPLY = 256;

// Builds target from the games read from input; with prompts set (text typed at
// the console) it asks for the title and each move. On success the new book is
// opened into slot; on failure target keeps the book it held and the reason is
// printed. Returns 1 on success.
int BuildBook(BookFile& slot, const char* target, FILE* input, int maxply, int prompts);

// The same from the file named input_name ("file %s does not exist." when it
// cannot be opened, and nothing else happens).
int BuildBookFromFile(BookFile& slot, const char* target, const char* input_name, int maxply);
