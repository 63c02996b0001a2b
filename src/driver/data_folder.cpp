/*
 * Falls back to an installed data folder when the current directories lack the book or tablebases.
 * Each candidate folder is put to a test function, and the first to pass is copied into the global
 * directory setting. Book and tablebases are settled separately, so they may come from different
 * folders.
 */
#include "driver/data_folder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <initializer_list>

#include "driver/globals.h"
#include "epdkit/epd_tbclass.h"
#include "platform/text.h"

#ifndef MARLIX_DATA_DIR
#define MARLIX_DATA_DIR "/usr/local/share/marlix"
#endif
#ifndef MARLIX_DATA_FROM_BIN
#define MARLIX_DATA_FROM_BIN "../share/marlix"
#endif

// Nonzero stops the fallback, even if the given directory holds nothing.
int book_directory_given = 0;
int tablebase_directory_given = 0;

namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The data folder relative to the running program's own folder.
std::string BesideProgram() {
  char self[PATH_MAX + 1];
  const ssize_t length = readlink("/proc/self/exe", self, PATH_MAX);
  if (length <= 0) return "";
  // readlink adds no terminator, so the length must be passed.
  std::string program(self, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return "";
  std::string folder = program.substr(0, slash) + "/" + MARLIX_DATA_FROM_BIN;
  // Resolves the ".." and returns null if the folder does not exist. The result is malloc'ed and
  // must be freed.
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) return "";
  folder = real;
  std::free(real);
  return folder;
}

bool HoldsTablebases(const std::string& folder) {
  for (int index = 0; index < EPD_TB_CLASSES; index++) {
    for (int colour : {EPD_WHITE, EPD_BLACK})
      if (Exists(EPDTablebaseFileName(folder, index, colour))) return true;
  }
  return false;
}

std::string DataFolderWith(bool (*holds)(const std::string&)) {
  // Beside the program first: that is where an install put the program's own files.
  for (const std::string& folder : {BesideProgram(), std::string(MARLIX_DATA_DIR)}) {
    // An empty folder must be skipped: it would turn "/book.bin" into a path from the root.
    if (!folder.empty() && folder.size() <= static_cast<size_t>(MAX_PATH_LENGTH) && holds(folder))
      return folder;
  }
  return "";
}

}  // namespace

std::string DataFolderHolding(const char* file) {
  // DataFolderWith takes a plain function pointer, so the lambda cannot capture; the name travels
  // through this static, which overlapping calls would share.
  static const char* wanted = nullptr;
  wanted = file;
  return DataFolderWith([](const std::string& folder) { return Exists(folder + "/" + wanted); });
}

void UseDataFolderWhereNeeded() {
  if (!book_directory_given && !Exists(std::string(book_directory) + "/book.bin")) {
    const std::string folder = DataFolderHolding("book.bin");
    if (!folder.empty()) CopyText(book_directory, sizeof book_directory, folder.c_str());
  }
  if (!tablebase_directory_given && !HoldsTablebases(tablebase_directory)) {
    const std::string folder = DataFolderWith(HoldsTablebases);
    if (!folder.empty()) CopyText(tablebase_directory, sizeof tablebase_directory, folder.c_str());
  }
}
