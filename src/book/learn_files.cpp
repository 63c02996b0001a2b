// The learning settings and the learning files kept open for the whole run.
#include <ctime>

#include "book/learn.h"
#include "book/learn_position.h"
#include "platform/output.h"
#include "platform/text.h"
#include "platform/version.h"
#include "platform/written_file.h"

int learning_mode = LEARN_BOOK | LEARN_POSITION;
int rating_own = 2500;
int rating_opponent = 2500;
char opponent_name[OPPONENT_NAME_SIZE] = "";

FILE* book_learn_file = nullptr;
FILE* position_bin_file = nullptr;
FILE* position_lrn_file = nullptr;

namespace {

char learning_directory[300] = ".";

FILE* OpenIn(const char* directory, const char* name, const char* mode) {
  char path[sizeof learning_directory + 32];
  std::snprintf(path, sizeof path, "%s/%s", directory, name);
  return std::fopen(path, mode);
}

}  // namespace

void OpenLearningFiles(const char* directory) {
  CloseLearningFiles();
  CopyText(learning_directory, sizeof learning_directory, directory);
  book_learn_file = OpenIn(directory, "book.lrn", "a");
  if (!book_learn_file) LogPrint(0, "unable to open book learning file [%s/book.lrn].\n", directory);
  if (learning_mode & LEARN_POSITION) OpenPositionLearningFiles();
}

void OpenPositionLearningFiles() {
  const char* directory = learning_directory;
  if (!position_bin_file) position_bin_file = OpenIn(directory, "position.bin", "rb+");
  if (position_bin_file) {
    // A damaged header is reported now and read as empty from here on.
    PositionHeader header;
    ReadPositionHeader(position_bin_file, &header);
  } else {
    CreatePositionBin();
  }
  if (position_lrn_file) return;
  if (FILE* existing = OpenIn(directory, "position.lrn", "r")) {
    std::fclose(existing);
    position_lrn_file = OpenIn(directory, "position.lrn", "a");
    if (!position_lrn_file)
      std::printf("unable to open position learning file [%s/position.lrn].\n", directory);
  } else {
    CreatePositionLrn();
  }
}

bool CreatePositionBin() {
  position_bin_file = OpenIn(learning_directory, "position.bin", "wb+");
  if (position_bin_file && !WriteEmptyPositionFile(position_bin_file)) {
    std::fclose(position_bin_file);
    position_bin_file = nullptr;
  }
  if (position_bin_file) return true;
  std::printf("unable to open position learning file [%s/position.bin].\n", learning_directory);
  return false;
}

bool CreatePositionLrn() {
  position_lrn_file = OpenIn(learning_directory, "position.lrn", "w");
  if (position_lrn_file &&
      (std::fprintf(position_lrn_file, "position\n") < 0 || std::fflush(position_lrn_file))) {
    std::fclose(position_lrn_file);
    position_lrn_file = nullptr;
  }
  if (position_lrn_file) return true;
  std::printf("unable to open position learning file [%s/position.lrn].\n", learning_directory);
  return false;
}

void CloseLearningFile(FILE** file, const char* name) {
  if (!*file) return;
  // A write that failed was reported when it happened and left the file sound;
  // what is checked here is that the close, too, kept everything.
  std::clearerr(*file);
  char path[sizeof learning_directory + 32];
  std::snprintf(path, sizeof path, "%s/%s", learning_directory, name);
  CloseKeptFile(*file, path);
  *file = nullptr;
}

void CloseLearningFiles() {
  CloseLearningFile(&book_learn_file, "book.lrn");
  CloseLearningFile(&position_bin_file, "position.bin");
  CloseLearningFile(&position_lrn_file, "position.lrn");
}

const char* LearningDirectory() { return learning_directory; }

const char* ProgramTag() {
  static char tag[32];
  std::snprintf(tag, sizeof tag, "Marlix v%s", kVersion);
  return tag;
}

const char* LearnDate() {
  static char date[16];
  const std::time_t now = std::time(nullptr);
  const std::tm* today = std::localtime(&now);
  std::snprintf(date, sizeof date, "%4d.%02d.%02d", today->tm_year + 1900, today->tm_mon + 1, today->tm_mday);
  return date;
}
