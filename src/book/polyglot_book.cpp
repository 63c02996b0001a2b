/*
 * Keeps one book open as a file descriptor and reads it at explicit offsets instead of loading it
 * into memory. OpenPolyglotBook checks a file before installing it in the global polyglot_book.
 * FindPolyglotEntries then works on the book it is given: KeyAt reads single keys while the search
 * halves the range, and the matching entries are read in blocks and decoded. Both kinds of read go
 * through ReadAt, which counts a partial result as failure.
 */
#include "book/polyglot_book.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

PolyglotBook polyglot_book = {-1, "", 0};
bool polyglot_best_move = false;

namespace {

// Entries read at once after the first entry of a key is found.
constexpr int kBlockEntries = 32;

// Shifts earlier bytes upward as each new one arrives, whatever the machine's own byte order: the
// bytes 1, 2 give 1 * 256 + 2 = 258. At most 8 bytes fit the result.
uint64_t BigEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; i++) value = value << 8 | bytes[i];
  return value;
}

// Reads count bytes at offset; false on an error or the end of the file.
bool ReadAt(int descriptor, uint64_t offset, unsigned char* buffer, size_t count) {
  // pread may deliver fewer bytes than asked, so the loop goes on from where it stopped. An
  // interrupted call is repeated, while a return of 0 means the file ended too early.
  while (count > 0) {
    const ssize_t got = pread(descriptor, buffer, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<size_t>(got);
  }
  return true;
}

bool KeyAt(const PolyglotBook& book, uint64_t index, uint64_t* key) {
  unsigned char bytes[8];
  if (!ReadAt(book.descriptor, index * POLYGLOT_ENTRY_BYTES, bytes, sizeof bytes)) return false;
  *key = BigEndian(bytes, 8);
  return true;
}

}  // namespace

bool OpenPolyglotBook(const std::string& path, std::string* problem) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    *problem = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status;
  unsigned char first[POLYGLOT_ENTRY_BYTES];
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    *problem = "cannot read " + path + ": not a file";
  } else if (status.st_size == 0) {
    *problem = path + " is not a Polyglot book: it is empty";
  } else if (status.st_size % POLYGLOT_ENTRY_BYTES != 0) {
    *problem = path + " is not a Polyglot book: its size, " + std::to_string(status.st_size) +
               " bytes, is not a multiple of 16";
  } else if (errno = 0, !ReadAt(descriptor, 0, first, sizeof first)) {
    *problem = "cannot read " + path + ": " + std::strerror(errno ? errno : EIO);
  } else {
    // The old book must be closed before the new record is assigned, since ClosePolyglotBook
    // closes whatever descriptor the record holds at that moment.
    ClosePolyglotBook();
    polyglot_book = {descriptor, path, static_cast<uint64_t>(status.st_size) / POLYGLOT_ENTRY_BYTES};
    return true;
  }
  // Every refusal after the open ends here. On success the descriptor belongs to polyglot_book
  // instead.
  close(descriptor);
  return false;
}

void ClosePolyglotBook() {
  if (polyglot_book.descriptor >= 0) close(polyglot_book.descriptor);
  polyglot_book = {-1, "", 0};
}

PolyglotEntry DecodePolyglotEntry(const unsigned char* bytes) {
  return PolyglotEntry{BigEndian(bytes, 8), static_cast<uint16_t>(BigEndian(bytes + 8, 2)),
                       static_cast<uint16_t>(BigEndian(bytes + 10, 2)),
                       static_cast<uint32_t>(BigEndian(bytes + 12, 4))};
}

int FindPolyglotEntries(const PolyglotBook& book, uint64_t key, PolyglotEntry* entries, int capacity) {
  if (book.descriptor < 0) return 0;
  // The first entry whose key is not below key.
  uint64_t low = 0;
  uint64_t high = book.entries;
  // Entries before low have smaller keys, and entries from high on have keys not below the wanted
  // one. With keys 3, 7, 7, 7, 9 and key 7, the middles 2, 1 and 0 lead to low = high = 1, the
  // first 7.
  while (low < high) {
    const uint64_t middle = low + (high - low) / 2;
    uint64_t found = 0;
    if (!KeyAt(book, middle, &found)) return 0;
    if (found < key) low = middle + 1;
    else high = middle;
  }
  int count = 0;
  unsigned char block[kBlockEntries * POLYGLOT_ENTRY_BYTES];
  for (uint64_t index = low; index < book.entries && count < capacity;) {
    const uint64_t left = book.entries - index;
    // The last block is cut to the entries left, because a read past the end of the file would
    // fail and discard the entries already found.
    const int read = static_cast<int>(left < kBlockEntries ? left : kBlockEntries);
    if (!ReadAt(book.descriptor, index * POLYGLOT_ENTRY_BYTES, block,
                static_cast<size_t>(read) * POLYGLOT_ENTRY_BYTES))
      return 0;
    for (int i = 0; i < read && count < capacity; i++) {
      const PolyglotEntry entry = DecodePolyglotEntry(block + i * POLYGLOT_ENTRY_BYTES);
      // Equal keys are adjacent in a sorted book, so the first different key ends the run. An
      // absent key stops here at once with count 0.
      if (entry.key != key) return count;
      entries[count++] = entry;
    }
    index += static_cast<uint64_t>(read);
  }
  return count;
}
