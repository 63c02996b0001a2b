// The opening book's settings and its two files: book.bin, built from master
// games, and books.bin, the short book whose moves and flags override it.
#pragma once

#include <cstdint>

#include "book/book_flags.h"

// Settings of the "book" commands.
extern int book_select_mode;      // how the probe chooses among its moves (0..7)
extern int book_choice_width;     // how many of the best sorted moves may be chosen
extern int book_accept_flags;     // flags that make a move acceptable
extern int book_reject_flags;     // flags that reject a move
extern int show_book_statistics;  // the probe prints its table of candidate moves
// Program moves since the last book move; the book is asked while it is at most 3.
extern int moves_since_book;

// Opens directory/book.bin for reading and writing and directory/books.bin for
// reading, printing "unable to open book file [%s/book.bin]." (or books.bin) for
// each that cannot be opened; open books are closed first. Returns 1 when
// book.bin is open. This is the switch a front end uses to turn the book on.
int OpenBookFiles(const char* directory);
// Closes both book files; the probe then finds nothing.
void CloseBookFiles();

// The random number a book draws its move with: the generator's next value, after
// as many more as the clock's whole seconds modulo 13, so that games differ.
uint32_t BookRandomNumber();
