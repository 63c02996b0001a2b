// The open book files and reading and writing their clusters, every offset and
// count checked against the file so that a damaged book is reported, never read
// beyond its end.
#pragma once

#include <cstdio>

#include "book/book_format.h"

// Records a cluster buffer holds: the probe, learning and the learning reset read
// whole clusters into buffers of this size; a longer cluster is skipped with a message.
constexpr int BOOK_CLUSTER_CAPACITY = 8192;

struct BookFile {
  FILE* file;       // nullptr when the book is not open
  char path[4200];  // the name it was opened under, for messages
  bool writable;    // opened for update: learning may write into it
};

extern BookFile book_file;   // book.bin: the book built from master games
extern BookFile books_file;  // books.bin: the short book that overrides it

// Opens path with mode into book. A file too short to hold the index is closed
// again with a message. Returns 1 when the book is open.
int OpenBookFile(BookFile& book, const char* path, const char* mode);
void CloseBookFile(BookFile& book);

enum BookClusterRead { BOOK_CLUSTER_EMPTY, BOOK_CLUSTER_READ, BOOK_CLUSTER_DAMAGED };

// Reads cluster into records (room for capacity) and its record count into count;
// offset receives the file offset of the cluster's count word. A cluster whose
// offset or length leaves the file, or that holds more than capacity records,
// is reported and comes back as BOOK_CLUSTER_DAMAGED with count 0.
BookClusterRead ReadBookCluster(BookFile& book, int cluster, BookRecord* records, int capacity, int* count,
                                long* offset);

// Writes count records back over the cluster whose count word is at offset, and
// flushes. Returns 1 when every byte was written.
int WriteBookCluster(BookFile& book, long offset, const BookRecord* records, int count);
