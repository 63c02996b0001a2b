/*
 * Sorts the moves of a book build on disk and writes them out as a finished book. Records pass
 * from a small buffer to a scratch file, are cut into sorted runs, and are merged by key into
 * clusters, with records of equal key added together. BookSortBegin comes first, then BookSortAdd
 * for the moves, then BookSortFinish; BookSortEnd removes the private folder that holds the
 * intermediate files. A write error while adding is only remembered and makes BookSortFinish fail.
 * The target is replaced only after the new book has been written completely.
 */
#include "book/book_sort.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/output.h"
#include "platform/problem.h"
#include "platform/replaced_file.h"
#include "platform/text.h"

namespace {

// Runs merged at once: each has a read buffer of 1000 records.
constexpr int kMergeFanIn = 64;
// Also the size of the stack buffers used for encoding and decoding, 1000 * 24 = 24000 bytes, and
// of the writer's output buffer.
constexpr int kRunBuffer = 1000;

void Progress(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// Runs are numbered from 1, and merged groups take the numbers after the last one. Callers allow
// 32 bytes beyond the folder name for the rest.
void RunName(const BookSort& sort, int run, char* name, size_t size) {
  std::snprintf(name, size, "%s/sort.%d", sort.folder, run);
}

// Once set, failed stays set; the buffer is emptied even then, so that adding can go on without
// running past its end.
int FlushScratch(BookSort& sort) {
  if (sort.buffered && std::fwrite(sort.buffer, BOOK_RECORD_BYTES, sort.buffered, sort.scratch) !=
                           static_cast<size_t>(sort.buffered))
    sort.failed = 1;
  sort.buffered = 0;
  return !sort.failed;
}

bool WriteRecords(FILE* out, const BookRecord* records, int64_t count) {
  unsigned char bytes[kRunBuffer * BOOK_RECORD_BYTES];
  for (int64_t done = 0; done < count;) {
    const int chunk = static_cast<int>(std::min<int64_t>(kRunBuffer, count - done));
    for (int i = 0; i < chunk; i++) EncodeBookRecord(records[done + i], bytes + BOOK_RECORD_BYTES * i);
    if (std::fwrite(bytes, BOOK_RECORD_BYTES, chunk, out) != static_cast<size_t>(chunk)) return false;
    done += chunk;
  }
  return true;
}

// Reads up to count records; returns how many were read.
int ReadRecords(FILE* in, BookRecord* records, int count) {
  unsigned char bytes[kRunBuffer * BOOK_RECORD_BYTES];
  int done = 0;
  // A short read ends the loop, and an incomplete record at the end is not counted. A result of 0
  // tells the callers that the input is used up.
  while (done < count) {
    const int chunk = std::min(kRunBuffer, count - done);
    const int got = static_cast<int>(std::fread(bytes, BOOK_RECORD_BYTES, chunk, in));
    for (int i = 0; i < got; i++) records[done + i] = DecodeBookRecord(bytes + BOOK_RECORD_BYTES * i);
    done += got;
    if (got < chunk) break;
  }
  return done;
}

struct RunReader {
  FILE* file = nullptr;
  BookRecord records[kRunBuffer];
  int next = 0;
  int count = 0;
};

// Replaces the whole buffer, so a record has to be copied out before this is called. False means
// that the run is finished.
bool Refill(RunReader& run) {
  run.count = ReadRecords(run.file, run.records, kRunBuffer);
  run.next = 0;
  return run.count > 0;
}

// Delivers the records of a group of sorted runs in key order.
struct RunMerger {
  // Held by pointer because a reader contains its 1000 records; when the vector grows, only the
  // pointers move.
  std::vector<std::unique_ptr<RunReader>> runs;
  std::vector<std::pair<uint64_t, int>> heap;  // smallest key on top

  // The standard heap puts the largest element on top, so the reversed comparison brings up the
  // smallest key. Equal keys come out by lower run index.
  static bool Later(const std::pair<uint64_t, int>& a, const std::pair<uint64_t, int>& b) { return a > b; }
  void Push(int run) {
    heap.emplace_back(runs[run]->records[runs[run]->next].key, run);
    std::push_heap(heap.begin(), heap.end(), Later);
  }
  // Each run that still has records is in the heap exactly once, with the key of its next record.
  // The run delivering a record is therefore taken out and put back under its following key, and a
  // finished run is simply left out.
  bool Next(BookRecord* record) {
    if (heap.empty()) return false;
    std::pop_heap(heap.begin(), heap.end(), Later);
    const int run = heap.back().second;
    heap.pop_back();
    RunReader& reader = *runs[run];
    *record = reader.records[reader.next++];
    if (reader.next < reader.count || Refill(reader)) Push(run);
    return true;
  }
  ~RunMerger() {
    for (auto& run : runs)
      if (run->file) std::fclose(run->file);
  }
};

// Opens runs first..last into merger; false (with the message) when one cannot be opened.
bool OpenRuns(const BookSort& sort, int first, int last, RunMerger& merger) {
  for (int run = first; run <= last; run++) {
    char name[sizeof(BookSort::folder) + 32];
    RunName(sort, run, name, sizeof name);
    auto reader = std::make_unique<RunReader>();
    reader->file = std::fopen(name, "rb");
    if (!reader->file) {
      LogProblem("unable to open sort.%d file, may be too many files open.\n", run);
      return false;
    }
    // The merger owns the reader before its first refill, so its destructor closes the file on a
    // later failure too. An empty run gets no heap entry.
    merger.runs.push_back(std::move(reader));
    if (Refill(*merger.runs.back())) merger.Push(static_cast<int>(merger.runs.size()) - 1);
  }
  return true;
}

// Writes the book: records merged by key, clusters in key order, the index in front.
struct BookWriter {
  FILE* out;
  // Both arrays have no initial values of their own: BookSortFinish must set index to -1 and the
  // counts to 0 before the first Add.
  int32_t index[BOOK_INDEX_ENTRIES];
  int32_t cluster_count[BOOK_INDEX_ENTRIES];
  // No key belongs to cluster -1, so the first record always opens a cluster.
  int cluster = -1;
  // Counted by hand and including records still in the buffer, so it can be ahead of the file's
  // real position. The caller must have moved out to BOOK_CLUSTER_START.
  long position = BOOK_CLUSTER_START;  // where the next byte goes
  bool building = false;
  // The position being gathered: its key is here, while its results and flags add up in the fields
  // below until a different key arrives.
  BookRecord current{};
  int white = 0, draws = 0, black = 0, flags = 0;
  int64_t unique_positions = 0;
  int64_t longest_cluster = 0;
  unsigned char bytes[kRunBuffer * BOOK_RECORD_BYTES];
  int buffered = 0;
  bool failed = false;

  void Emit() {
    current.book_status = BookStatus(flags, white, draws, black);
    // The records come from the sort with a learn word of 0, which would decode as the lowest
    // learned value; a new book has to start at the neutral one.
    current.book_learn = BOOK_LEARN_ZERO;
    EncodeBookRecord(current, bytes + BOOK_RECORD_BYTES * buffered++);
    if (buffered == kRunBuffer) Flush();
    position += BOOK_RECORD_BYTES;
    // Cluster offsets are 32-bit words of the index.
    if (position > INT32_MAX) failed = true;
    unique_positions++;
    longest_cluster = std::max<int64_t>(longest_cluster, ++cluster_count[cluster]);
  }
  void Flush() {
    if (buffered && std::fwrite(bytes, BOOK_RECORD_BYTES, buffered, out) != static_cast<size_t>(buffered))
      failed = true;
    buffered = 0;
  }
  // Records must arrive in key order. Equal keys are then neighbours and can be summed, and since
  // a cluster is the top 15 bits of the key, its records are neighbours as well and each cluster
  // is opened only once.
  void Add(const BookRecord& record) {
    if (building && record.key == current.key) {
      flags |= BookFlags(record.book_status);
      // Counts stop at the largest a 16-bit field holds.
      if (white < BOOK_COUNT_LIMIT) white += BookWhiteWins(record.book_status);
      // Each count is tested on its own, so one at its limit stays there while the others go on.
      if (draws < BOOK_COUNT_LIMIT) draws += BookDraws(record.book_status);
      if (black < BOOK_COUNT_LIMIT) black += BookBlackWins(record.book_status);
      return;
    }
    // Has to come before the cluster changes, because Emit counts the finished position under the
    // current cluster.
    if (building) Emit();
    const int next_cluster = BookCluster(record.key);
    if (next_cluster != cluster) {
      // A new cluster starts with its count word, filled in at the end.
      cluster = next_cluster;
      // Points to the count word, not to the first record. If the first cluster starts at 131072
      // and holds 3 records, it takes 4 + 72 bytes and the next one starts at 131148.
      index[cluster] = static_cast<int32_t>(position);
      unsigned char zero[4] = {0, 0, 0, 0};
      // The previous cluster's buffered records must reach the file ahead of the count word, which
      // is written directly.
      Flush();
      if (std::fwrite(zero, 1, 4, out) != 4) failed = true;
      position += 4;
    }
    building = true;
    current = record;
    flags = BookFlags(record.book_status);
    white = BookWhiteWins(record.book_status);
    draws = BookDraws(record.book_status);
    black = BookBlackWins(record.book_status);
  }
  bool Finish() {
    // The last position has no following key to push it out.
    if (building) Emit();
    Flush();
    unsigned char word[4];
    for (int i = 0; i < BOOK_INDEX_ENTRIES && !failed; i++) {
      if (index[i] < 1) continue;
      PutLittle32(word, static_cast<uint32_t>(cluster_count[i]));
      if (std::fseek(out, index[i], SEEK_SET) || std::fwrite(word, 1, 4, out) != 4) failed = true;
    }
    // The 131072 bytes fill exactly the space left before the first cluster. An unused entry is
    // written as -1, which ReadBookCluster takes as empty.
    unsigned char index_bytes[BOOK_INDEX_BYTES];
    for (int i = 0; i < BOOK_INDEX_ENTRIES; i++)
      PutLittle32(index_bytes + 4 * i, static_cast<uint32_t>(index[i]));
    if (std::fseek(out, 0, SEEK_SET) ||
        std::fwrite(index_bytes, 1, sizeof index_bytes, out) != sizeof index_bytes)
      failed = true;
    return !failed && std::fflush(out) == 0 && !std::ferror(out);
  }
};

// Merges runs first..last into the new run numbered into; removes the inputs.
bool MergeIntoRun(const BookSort& sort, int first, int last, int into) {
  RunMerger merger;
  if (!OpenRuns(sort, first, last, merger)) return false;
  char name[sizeof(BookSort::folder) + 32];
  RunName(sort, into, name, sizeof name);
  FILE* out = std::fopen(name, "wb");
  if (!out) {
    LogProblem("ERROR.  unable to open sort output file\n");
    return false;
  }
  BookRecord record;
  unsigned char bytes[BOOK_RECORD_BYTES];
  bool ok = true;
  // Records of equal key are copied through unjoined; adding them up is left to BookWriter in the
  // final merge.
  while (ok && merger.Next(&record)) {
    EncodeBookRecord(record, bytes);
    ok = std::fwrite(bytes, BOOK_RECORD_BYTES, 1, out) == 1;
  }
  // Closing comes first in the test so that it also happens after a failed write; buffered data
  // may fail only at this point.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) LogProblem("ERROR.  unable to write sort output file\n");
  for (int run = first; run <= last; run++) {
    RunName(sort, run, name, sizeof name);
    // The merger still has these files open. POSIX allows the removal, and the space is freed once
    // the merger closes them.
    std::remove(name);
  }
  return ok;
}

}  // namespace

int BookSortBegin(BookSort& sort, const char* target) {
  // The fields are set before anything can fail, so that BookSortEnd can tell which of the folder,
  // lock and scratch file exist.
  sort.folder[0] = '\0';
  sort.folder_lock = -1;
  sort.scratch = nullptr;
  sort.records = 0;
  sort.buffered = 0;
  sort.failed = 0;
  const std::string folder = FolderOf(target);
  // What builds that were stopped left beside the book goes first.
  for (const std::string& left : RemoveStaleTemporaries(folder))
    LogPrint(0, "removed %s, left behind by a run that was stopped.\n", left.c_str());
  const std::string made = MakePrivateFolder(target, &sort.folder_lock);
  // A name too long for sort.folder is treated like a failure. The folder is removed here because
  // sort.folder stays empty and BookSortEnd would pass over it.
  if (made.empty() || made.size() >= sizeof sort.folder) {
    LogProblem("ERROR.  unable to create a temporary folder in %s\n", folder.c_str());
    if (!made.empty()) rmdir(made.c_str());
    if (sort.folder_lock >= 0) close(sort.folder_lock);
    sort.folder_lock = -1;
    return 0;
  }
  CopyText(sort.folder, sizeof sort.folder, made.c_str());
  char name[sizeof sort.folder + 16];
  std::snprintf(name, sizeof name, "%s/scratch", sort.folder);
  // Opened for update because BookSortFinish reads back through the same handle what BookSortAdd
  // wrote.
  sort.scratch = std::fopen(name, "wb+");
  if (!sort.scratch) {
    LogProblem("ERROR.  unable to open sort scratch file\n");
    BookSortEnd(sort);
    return 0;
  }
  return 1;
}

// Gives no result: a failed write shows up in BookSortFinish. The learn word of 0 is only a filler
// that BookWriter replaces.
void BookSortAdd(BookSort& sort, uint64_t key, int flags, int white_won, int drawn, int black_won) {
  BookRecord record{key, BookStatus(flags, white_won, drawn, black_won), 0};
  EncodeBookRecord(record, sort.buffer + BOOK_RECORD_BYTES * sort.buffered++);
  sort.records++;
  // Writes out every 100 records, or 2400 bytes, which makes room before the next one is stored.
  if (sort.buffered == 100) FlushScratch(sort);
}

// Returns 1 when target has been replaced; on failure the figures stay 0. Intermediate files may
// remain either way, so BookSortEnd has to follow.
int BookSortFinish(BookSort& sort, const char* target, BookBuildFigures* figures) {
  figures->unique_positions = 0;
  figures->longest_cluster = 0;
  // The flush also has to come between the last write and the first read on the same stream.
  if (!sort.scratch || !FlushScratch(sort) || std::fflush(sort.scratch)) {
    LogProblem("ERROR.  unable to write sort scratch file; book not built.\n");
    return 0;
  }
  std::printf("\nsorting %lld moves (%dK/dot) ", static_cast<long long>(sort.records), BOOK_SORT_RUN / 1000);
  std::fflush(stdout);
  // Sorted runs.
  std::rewind(sort.scratch);
  std::vector<BookRecord> run(BOOK_SORT_RUN);
  int runs = 0;
  for (;;) {
    const int count = ReadRecords(sort.scratch, run.data(), BOOK_SORT_RUN);
    // With no moves at all there are no runs, and the result is a book of only an index, all
    // entries -1.
    if (count == 0) break;
    // Tested only after more records were read, so exactly BOOK_SORT_MAX_RUNS runs are still
    // accepted.
    if (runs == BOOK_SORT_MAX_RUNS) {
      LogPrint(0, "\nERROR.  more than %d sort runs (%d records each); book not built.\n", BOOK_SORT_MAX_RUNS,
               BOOK_SORT_RUN);
      return 0;
    }
    std::sort(run.begin(), run.begin() + count,
              [](const BookRecord& a, const BookRecord& b) { return a.key < b.key; });
    char name[sizeof(BookSort::folder) + 32];
    RunName(sort, ++runs, name, sizeof name);
    FILE* out = std::fopen(name, "wb");
    if (!out) {
      LogProblem("ERROR.  unable to open sort output file\n");
      return 0;
    }
    const bool written = WriteRecords(out, run.data(), count);
    if (std::fclose(out) != 0 || !written) {
      LogProblem("ERROR.  unable to write sort output file\n");
      return 0;
    }
    Progress(".");
    if (runs % 10 == 0) std::printf("(%d)", runs);
  }
  // Swapping with an empty vector gives the memory back before the merge; clear() would keep it.
  std::vector<BookRecord>().swap(run);
  std::fclose(sort.scratch);
  // Cleared so that BookSortEnd does not close the file a second time.
  sort.scratch = nullptr;
  Progress("<done>\n");
  std::printf("merging sorted files (%d) (10K/dot)\n", runs);
  std::fflush(stdout);

  // More runs than can be merged at once are merged in groups first.
  int first = 1;
  int last = runs;
  // Each pass replaces 64 runs by one. With 130 runs, 1-64 become 131 and 65-128 become 132; the
  // final merge then takes 129-132. The remaining runs always have consecutive numbers, which
  // OpenRuns relies on.
  while (last - first + 1 > kMergeFanIn) {
    const int group_end = first + kMergeFanIn - 1;
    if (!MergeIntoRun(sort, first, group_end, last + 1)) return 0;
    first = group_end + 1;
    last++;
  }

  // The book goes to a temporary file beside the target first.
  ReplacedFile replaced;
  FILE* out = BeginReplacement(replaced, target);
  if (!out) {
    LogProblem("ERROR.  unable to create a new book file beside %s; book not built.\n", target);
    return 0;
  }

  // On the heap because its two index arrays and the buffer come to more than 280000 bytes.
  auto writer = std::make_unique<BookWriter>();
  writer->out = out;
  std::fill(std::begin(writer->index), std::end(writer->index), -1);
  std::fill(std::begin(writer->cluster_count), std::end(writer->cluster_count), 0);
  // Leaves room for the index, which can be written only when the cluster offsets are known.
  bool ok = std::fseek(out, BOOK_CLUSTER_START, SEEK_SET) == 0;
  {
    // The block ends the merger's life, and so closes the run files, before the book is finished.
    RunMerger merger;
    ok = ok && OpenRuns(sort, first, last, merger);
    BookRecord record;
    int64_t merged = 0;
    while (ok && merger.Next(&record)) {
      writer->Add(record);
      if (++merged % 10000 == 0) {
        Progress(".");
        if (merged % 600000 == 0) std::printf("(%lld)\n", static_cast<long long>(merged));
      }
    }
  }
  ok = ok && writer->Finish();
  if (!ok) {
    AbandonReplacement(replaced);
    LogProblem("ERROR.  unable to write the new book; %s is left as it was.\n", target);
    return 0;
  }
  if (!FinishReplacement(replaced)) {
    LogProblem("ERROR.  unable to replace %s with the new book; book not built.\n", target);
    return 0;
  }
  figures->unique_positions = writer->unique_positions;
  figures->longest_cluster = writer->longest_cluster;
  return 1;
}

// Works after a failed or a successful build, and a second call finds nothing left to do.
void BookSortEnd(BookSort& sort) {
  if (sort.scratch) std::fclose(sort.scratch);
  sort.scratch = nullptr;
  if (!sort.folder[0]) return;
  // Only the files this build made live in its private folder.
  if (DIR* folder = opendir(sort.folder)) {
    while (const dirent* entry = readdir(folder)) {
      if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
      char name[sizeof(BookSort::folder) + 300];
      std::snprintf(name, sizeof name, "%s/%s", sort.folder, entry->d_name);
      std::remove(name);
    }
    closedir(folder);
  }
  // rmdir removes only an empty folder, so the files had to go first. The lock is held until the
  // folder has been dealt with.
  rmdir(sort.folder);
  sort.folder[0] = '\0';
  if (sort.folder_lock >= 0) close(sort.folder_lock);
  sort.folder_lock = -1;
}
