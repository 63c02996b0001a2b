/*
 * Opens and closes the two book files and moves whole clusters between disk and memory. A read
 * goes from the index word to the cluster's count word and then to its records, each step checked
 * against the file's present size. It also hands back the offset that a later write needs. Reading
 * and writing share one static byte buffer, so only one cluster can be in transit at a time and
 * calls must not overlap.
 */
#include "book/book_file.h"

#include <cerrno>
#include <cstring>

#include "book/book.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/text.h"
#include "platform/written_file.h"

BookFile book_file = {nullptr, "", false};
BookFile books_file = {nullptr, "", false};

namespace {

// Leaves the file position at the end, so a caller has to seek before it reads. The -1 of a
// failure is below BOOK_CLUSTER_START and is refused by the same test as a short file.
long FileSize(FILE* file) {
  if (std::fseek(file, 0, SEEK_END)) return -1;
  return std::ftell(file);
}

// Raw bytes of one cluster on their way in or out, 8192 * 24 = 196608. ReadBookCluster fills it up
// to its capacity argument, so that argument must not exceed BOOK_CLUSTER_CAPACITY.
unsigned char cluster_bytes[BOOK_CLUSTER_CAPACITY * BOOK_RECORD_BYTES];

}  // namespace

int OpenBookFile(BookFile& book, const char* path, const char* mode) {
  CloseBookFile(book);
  CopyText(book.path, sizeof book.path, path);
  book.file = std::fopen(path, mode);
  if (!book.file) return 0;
  // Any mode with '+' or starting with 'w' counts as writable; "rb" does not.
  book.writable = std::strchr(mode, '+') || mode[0] == 'w';
  if (FileSize(book.file) < BOOK_CLUSTER_START) {
    LogProblem("book file [%s] is too short to hold its index; not used.\n", path);
    CloseBookFile(book);
    return 0;
  }
  return 1;
}

void CloseBookFile(BookFile& book) {
  if (!book.file) return;
  // Learning writes clusters back in place and reports a failure at once; the
  // close is checked as well.
  std::clearerr(book.file);
  CloseKeptFile(book.file, book.path);
  book.file = nullptr;
}

BookClusterRead ReadBookCluster(BookFile& book, int cluster, BookRecord* records, int capacity, int* count,
                                long* offset) {
  *count = 0;
  *offset = 0;
  if (!book.file || cluster < 0 || cluster >= BOOK_INDEX_ENTRIES) return BOOK_CLUSTER_EMPTY;
  const long size = FileSize(book.file);
  unsigned char word[4];
  if (size < BOOK_CLUSTER_START || std::fseek(book.file, 4L * cluster, SEEK_SET) ||
      std::fread(word, 1, 4, book.file) != 4) {
    LogProblem("book file [%s] cannot be read; its moves are not used.\n", book.path);
    return BOOK_CLUSTER_DAMAGED;
  }
  // The word is read as signed: the builder stores -1 for a cluster without records, so zero and
  // negative values both mean empty, not damaged.
  const long start = static_cast<int32_t>(GetLittle32(word));
  if (start < 1) return BOOK_CLUSTER_EMPTY;
  if (start < BOOK_CLUSTER_START || start > size - 4 || std::fseek(book.file, start, SEEK_SET) ||
      std::fread(word, 1, 4, book.file) != 4) {
    LogProblem("book file [%s] is damaged: cluster %d lies outside the file.\n", book.path, cluster);
    return BOOK_CLUSTER_DAMAGED;
  }
  const long n = static_cast<int32_t>(GetLittle32(word));
  // Dividing the space left avoids multiplying an unchecked n. With start 131072 and size 131148,
  // (76 - 4) / 24 allows 3 records.
  if (n < 0 || n > (size - start - 4) / BOOK_RECORD_BYTES) {
    LogProblem("book file [%s] is damaged: cluster %d runs past the end of the file.\n", book.path, cluster);
    return BOOK_CLUSTER_DAMAGED;
  }
  if (n > capacity) {
    LogProblem("book file [%s]: cluster %d holds %ld moves, more than the %d read at once; skipped.\n",
               book.path, cluster, n, capacity);
    return BOOK_CLUSTER_DAMAGED;
  }
  if (std::fread(cluster_bytes, BOOK_RECORD_BYTES, n, book.file) != static_cast<size_t>(n)) {
    LogProblem("book file [%s] cannot be read; its moves are not used.\n", book.path);
    return BOOK_CLUSTER_DAMAGED;
  }
  for (long i = 0; i < n; i++) records[i] = DecodeBookRecord(cluster_bytes + BOOK_RECORD_BYTES * i);
  *count = static_cast<int>(n);
  *offset = start;
  return BOOK_CLUSTER_READ;
}

// The count word stays as it is, so count must be the number ReadBookCluster gave along with
// offset; writing starts 4 bytes further on.
int WriteBookCluster(BookFile& book, long offset, const BookRecord* records, int count) {
  if (!book.file || count < 0 || count > BOOK_CLUSTER_CAPACITY) return 0;
  for (int i = 0; i < count; i++) EncodeBookRecord(records[i], cluster_bytes + BOOK_RECORD_BYTES * i);
  // Every record goes back, the reserved bytes too; only learned fields differ.
  if (std::fseek(book.file, offset + 4, SEEK_SET)) return 0;
  const size_t written = std::fwrite(cluster_bytes, BOOK_RECORD_BYTES, count, book.file);
  // The flush comes first in the test so that it also runs after a short write.
  return std::fflush(book.file) == 0 && written == static_cast<size_t>(count);
}

int OpenBookFiles(const char* directory) {
  char path[sizeof book_file.path];
  std::snprintf(path, sizeof path, "%s/book.bin", directory);
  // A book the user may not change (an installed one) is read all the same;
  // learning then leaves it alone.
  if (!OpenBookFile(book_file, path, "rb+") &&
      !((errno == EACCES || errno == EROFS) && OpenBookFile(book_file, path, "rb")))
    LogProblem("unable to open book file [%s/book.bin].\n", directory);
  std::snprintf(path, sizeof path, "%s/books.bin", directory);
  if (!OpenBookFile(books_file, path, "rb"))
    LogProblem("unable to open book file [%s/books.bin].\n", directory);
  // Only book.bin decides the result; books.bin may be absent.
  return book_file.file != nullptr;
}

void CloseBookFiles() {
  CloseBookFile(book_file);
  CloseBookFile(books_file);
}
