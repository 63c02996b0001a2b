// The external sort behind book creation: records gathered in a scratch file,
// sorted in runs of 200000, merged with their results counted into a new book.
// Every temporary file lives in a private folder beside the book and is removed
// at the end, also after an error; the book itself is written to a temporary
// file and renamed over the target only once it is complete.
#pragma once

#include <cstdint>
#include <cstdio>

#include "book/book_format.h"

constexpr int BOOK_SORT_RUN = 200000;     // records sorted in memory at once
constexpr int BOOK_SORT_MAX_RUNS = 9999;  // runs are numbered below 10000

struct BookSort {
  char folder[4200];  // the private folder of the scratch and run files; empty when none
  int folder_lock;    // holds the folder's lock while the build runs, or -1
  FILE* scratch;
  int64_t records;  // records added
  int buffered;     // records waiting in buffer
  int failed;       // a write failed; the build cannot succeed
  unsigned char buffer[100 * BOOK_RECORD_BYTES];
};

struct BookBuildFigures {
  int64_t unique_positions;
  int64_t longest_cluster;
};

// Makes the private folder beside target and the scratch file in it. Returns 1 on
// success, else 0 with a message.
int BookSortBegin(BookSort& sort, const char* target);
// Adds the record of a move leading to key; the results are 0 or 1 each.
void BookSortAdd(BookSort& sort, uint64_t key, int flags, int white_won, int drawn, int black_won);
// Sorts, merges and writes the book over target, printing the progress lines.
// Returns 1 when target now holds the complete new book; 0 (with a message)
// leaves whatever target held before.
int BookSortFinish(BookSort& sort, const char* target, BookBuildFigures* figures);
// Removes the scratch and run files and the private folder.
void BookSortEnd(BookSort& sort);
