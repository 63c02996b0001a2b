// One learning update, all or nothing: the record its journal gains (book.lrn,
// position.lrn) and the bytes it writes into its binary file (book.bin,
// position.bin), and for an import the progress made. The update is first
// written whole to a redo file beside the binary (put in place only once
// complete), then appended to the journal and flushed, then written into the
// binary and flushed; the redo file goes last. Every write puts bytes at a
// fixed place, so carrying an update out again changes nothing that it had
// already done: a run that finds a redo file left by a run that was stopped
// finishes that update first.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct LearnUpdate {
  std::string journal_text;                        // appended to the journal
  std::vector<std::pair<long, std::string>> puts;  // bytes written into the binary at these offsets
  std::string progress_path;                       // an import's progress file, or empty
  std::string progress_text;                       // its new contents; empty removes it

  // The bytes at offset as the update leaves them when it wrote there (size
  // bytes into bytes); false when it did not.
  bool Overlay(long offset, unsigned char* bytes, size_t size) const;
  // Writes size bytes at offset (a later put at the same place replaces it).
  void Put(long offset, const unsigned char* bytes, size_t size);
};

// The files an update goes to. A file that is not open takes no part.
struct LearnTarget {
  FILE* journal;
  FILE* binary;
  std::string redo_path;  // "<binary>.redo" beside the binary
};

enum LearnCommit {
  LEARN_COMMITTED,       // journal and binary hold the update
  LEARN_NOT_STARTED,     // the redo file could not be written (or an earlier one finished): nothing changed
  LEARN_JOURNAL_FAILED,  // the journal could not take the record: nothing changed
  LEARN_BINARY_FAILED,   // the binary could not be written: the redo file is kept for the next start
};

LearnCommit CommitLearnUpdate(const LearnTarget& target, const LearnUpdate& update);

// Finishes the update a stopped run left in target's redo file, if any. Returns
// true when there was one and it is now done (false also when there was none).
bool RecoverLearnUpdate(const LearnTarget& target);
