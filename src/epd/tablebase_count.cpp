/*
 * Checks the file of each tablebase class for either side to move, counts the sound ones and
 * prints the total. Damaged files are reported and left out of the count, while files in other
 * states pass without a message.
 */
#include "epd/tablebase_count.h"

#include <cstdio>

#include "driver/globals.h"
#include "epdkit/epd_tbclass.h"
#include "epdkit/epd_tbfile.h"
#include "platform/problem.h"

void ReportDamagedTablebase(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  for (int index = 0; index < EPD_TB_CLASSES; index++) {
    for (int colour : {EPD_WHITE, EPD_BLACK}) {
      // The path does not tell its class, so the names are built again until one matches. The
      // match is on the full text, so path must be formed as EPDTablebaseFileName forms it.
      if (EPDTablebaseFileName(tablebase_directory, index, colour) != path) continue;
      EPDClassLayout layout;
      EPDLayoutOf(index, layout);
      long long size = 0;
      // Called again only for the size; the state is already known to the caller.
      EPDCheckTablebaseFile(path, layout, colour, &size);
      ReportProblem("tablebase file %s is damaged (%lld bytes, where its class needs %llu); not used.\n",
                    path.c_str(), size, static_cast<unsigned long long>(EPDTablebaseFileBytes(layout)));
      return;
    }
  }
  // No class has this name, so no sizes can be given.
  ReportProblem("tablebase file %s is damaged; not used.\n", path.c_str());
}

int CountTablebaseFiles() {
  int count = 0;
  for (int index = 0; index < EPD_TB_CLASSES; index++) {
    EPDClassLayout layout;
    EPDLayoutOf(index, layout);
    for (int colour : {EPD_WHITE, EPD_BLACK}) {
      const std::string path = EPDTablebaseFileName(tablebase_directory, index, colour);
      long long size = 0;
      const EPDTablebaseFileState state = EPDCheckTablebaseFile(path, layout, colour, &size);
      if (state == EPD_TB_FILE_SOUND) count++;
      else if (state == EPD_TB_FILE_DAMAGED) ReportDamagedTablebase(path);
    }
  }
  return count;
}

void ReportTablebaseFiles() {
  const int count = CountTablebaseFiles();
  if (count > 0) {
    std::printf("%hd tablebase file(s) found in the %s directory.\n", static_cast<short>(count),
                tablebase_directory);
  } else {
    std::printf("No tablebase files found in the %s directory.\n", tablebase_directory);
  }
}
