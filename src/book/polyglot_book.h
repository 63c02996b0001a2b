// A Polyglot opening book: a file of 16-byte entries (key, move, weight, learn,
// every integer highest byte first) sorted by key, searched in place by halving.
#pragma once

#include <cstdint>
#include <string>

constexpr int POLYGLOT_ENTRY_BYTES = 16;
// Entries one position may have that a probe reads; a position has far fewer
// legal moves, so only a damaged book holds more.
constexpr int POLYGLOT_MAX_ENTRIES = 256;

struct PolyglotEntry {
  uint64_t key;
  uint16_t move;  // to file bits 0-2, to rank 3-5, from file 6-8, from rank 9-11, promotion 12-14
  uint16_t weight;
  uint32_t learn;
};

struct PolyglotBook {
  int descriptor;    // -1 when no book is open
  std::string path;  // the name it was opened under, for messages
  uint64_t entries;
};

extern PolyglotBook polyglot_book;  // the Polyglot book the user named
extern bool polyglot_best_move;     // play the heaviest move, not one drawn by weight

// Opens path as the Polyglot book in place of the open one. A file that cannot be
// read, or whose size is not a multiple of 16 bytes, is refused: problem gets the
// reason and the open book stays as it was. Returns true when path is open.
bool OpenPolyglotBook(const std::string& path, std::string* problem);
// Closes the Polyglot book; the probe then leaves the choice to the program's own book.
void ClosePolyglotBook();
inline bool PolyglotBookOpen() { return polyglot_book.descriptor >= 0; }

PolyglotEntry DecodePolyglotEntry(const unsigned char* bytes);
// The entries of book for key, in file order, at most capacity of them; a read
// that fails finds none. Returns the count.
int FindPolyglotEntries(const PolyglotBook& book, uint64_t key, PolyglotEntry* entries, int capacity);
