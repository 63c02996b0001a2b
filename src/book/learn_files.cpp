// The learning settings and the learning files kept open for the whole run.
#include <cstring>
#include <ctime>
#include <string>

#include "book/book_file.h"
#include "book/learn.h"
#include "book/learn_journal.h"
#include "book/learn_position.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/replaced_file.h"
#include "platform/text.h"
#include "platform/time_text.h"
#include "platform/version.h"
#include "platform/written_file.h"

int learning_mode = LEARN_BOOK | LEARN_POSITION;
// Equal ratings give a difference of 0, so LearnScale uses the middle factors, 0.025 for a gain
// and 0.1 for a loss: at depth 10 a value of 100 becomes 25, and -100 stays -100.
int rating_own = 2500;
int rating_opponent = 2500;
char opponent_name[OPPONENT_NAME_SIZE] = "";

// nullptr means not open: LearnBookLine then leaves out the journal text, and
// OpenPositionLearningFiles opens only the position files that are still nullptr.
FILE* book_learn_file = nullptr;
FILE* position_bin_file = nullptr;
FILE* position_lrn_file = nullptr;

namespace {

std::string learning_directory = ".";

std::string PathIn(const char* directory, const char* name) { return std::string(directory) + "/" + name; }

FILE* OpenIn(const char* directory, const char* name, const char* mode) {
  return std::fopen(PathIn(directory, name).c_str(), mode);
}

// A learning file made anew with its first bytes, put in place of the old one
// whole, and opened with mode.
FILE* CreateIn(const char* name, const char* bytes, size_t size, const char* mode) {
  // The size is passed separately, so binary content may hold zero bytes. When the replacement
  // fails, nothing is opened and the caller gets nullptr.
  const std::string path = PathIn(learning_directory.c_str(), name);
  if (!ReplaceFileWith(path, bytes, size)) return nullptr;
  return std::fopen(path.c_str(), mode);
}

// Finishes an update a stopped run left half done, and says so.
void Recover(const LearnTarget& target, const char* binary) {
  if (RecoverLearnUpdate(target))
    LogPrint(0, "an interrupted learning update of %s was completed from its journal.\n", binary);
}

}  // namespace

void OpenLearningFiles(const char* directory) {
  // Closing comes before the folder changes, because CloseLearningFile builds its path from
  // learning_directory, which must still name the old folder.
  CloseLearningFiles();
  learning_directory = directory;
  // Read too: an update that a stopped run left is checked against it.
  book_learn_file = OpenIn(directory, "book.lrn", "a+");
  if (!book_learn_file) LogProblem("unable to open book learning file [%s/book.lrn].\n", directory);
  // The book has to be open for writing by now, or an update left for it is not completed in this
  // call.
  if (book_file.file && book_file.writable) Recover(BookLearnTarget(), book_file.path);
  if (learning_mode & LEARN_POSITION) OpenPositionLearningFiles();
}

void OpenPositionLearningFiles() {
  const char* directory = learning_directory.c_str();
  // "rb+" opens only an existing file and keeps its contents; it never creates one, so a missing
  // file reaches the branch that writes an empty header.
  if (!position_bin_file) position_bin_file = OpenIn(directory, "position.bin", "rb+");
  if (position_bin_file) {
    // A damaged header is reported now and read as empty from here on.
    PositionHeader header;
    ReadPositionHeader(position_bin_file, &header);
  } else {
    CreatePositionBin();
  }
  if (!position_lrn_file) {
    // "a+" would create a missing file without its "position" heading, so existence is tested with
    // "r" first.
    if (FILE* existing = OpenIn(directory, "position.lrn", "r")) {
      std::fclose(existing);
      position_lrn_file = OpenIn(directory, "position.lrn", "a+");
      if (!position_lrn_file)
        ReportProblem("unable to open position learning file [%s/position.lrn].\n", directory);
    } else {
      CreatePositionLrn();
    }
  }
  // Recovery comes last because the target copies both stream pointers, which must be set by then.
  if (position_bin_file) Recover(PositionLearnTarget(), PathIn(directory, "position.bin").c_str());
}

bool CreatePositionBin() {
  unsigned char empty[POSITION_HEADER_BYTES];
  EmptyPositionHeader(empty);
  // The ring is overwritten in place, which an append mode would not allow. The old pointer is
  // replaced without being closed, so close an open stream first; the same holds for the two
  // functions below.
  position_bin_file = CreateIn("position.bin", reinterpret_cast<const char*>(empty), sizeof empty, "rb+");
  if (position_bin_file) return true;
  ReportProblem("unable to open position learning file [%s/position.bin].\n", learning_directory.c_str());
  return false;
}

bool CreatePositionLrn() {
  // The 9 bytes are the eight letters and the newline, without the terminating zero.
  position_lrn_file = CreateIn("position.lrn", "position\n", 9, "a+");
  if (position_lrn_file) return true;
  ReportProblem("unable to open position learning file [%s/position.lrn].\n", learning_directory.c_str());
  return false;
}

bool CreateBookLrn() {
  book_learn_file = CreateIn("book.lrn", "", 0, "a+");
  if (book_learn_file) return true;
  LogProblem("unable to open book learning file [%s/book.lrn].\n", learning_directory.c_str());
  return false;
}

// Built anew for each use, since a target kept across a close or reopen would hold stale pointers.
// The redo file lies beside the book, not in the learning folder.
LearnTarget BookLearnTarget() {
  return {book_learn_file, book_file.file && book_file.writable ? book_file.file : nullptr,
          std::string(book_file.path) + ".redo"};
}

LearnTarget PositionLearnTarget() {
  return {position_lrn_file, position_bin_file, PathIn(learning_directory.c_str(), "position.bin.redo")};
}

// False does not always mean that nothing was learned: after LEARN_BINARY_FAILED the result is
// only postponed, and Recover completes it at a later start.
bool CommitLearning(const LearnTarget& target, const LearnUpdate& update, const char* journal,
                    const char* binary) {
  switch (CommitLearnUpdate(target, update)) {
    case LEARN_COMMITTED: return true;
    case LEARN_NOT_STARTED:
      LogProblem("unable to write %s; nothing is learned.\n", target.redo_path.c_str());
      return false;
    case LEARN_JOURNAL_FAILED:
      LogProblem("unable to write %s learning file [%s/%s]; nothing is learned.\n",
                 std::strcmp(journal, "book.lrn") ? "position" : "book", learning_directory.c_str(), journal);
      return false;
    case LEARN_BINARY_FAILED:
      LogProblem("unable to write the learned result into [%s]; it is written at the next start.\n", binary);
      return false;
  }
  return false;
}

// Takes the address of the pointer so that it can be cleared, which makes a second close harmless.
void CloseLearningFile(FILE** file, const char* name) {
  if (!*file) return;
  // A write that failed was reported when it happened and left the file sound;
  // what is checked here is that the close, too, kept everything.
  std::clearerr(*file);
  CloseKeptFile(*file, PathIn(learning_directory.c_str(), name).c_str());
  *file = nullptr;
}

void CloseLearningFiles() {
  CloseLearningFile(&book_learn_file, "book.lrn");
  CloseLearningFile(&position_bin_file, "position.bin");
  CloseLearningFile(&position_lrn_file, "position.lrn");
}

// The pointer is good only until OpenLearningFiles next assigns the folder.
const char* LearningDirectory() { return learning_directory.c_str(); }

const char* ProgramTag() {
  static char tag[32];
  // Every call rewrites the same static buffer, and a text longer than 31 characters is cut.
  std::snprintf(tag, sizeof tag, "Marlix v%s", kVersion);
  return tag;
}

const char* LearnDate() { return TodayDate(); }
