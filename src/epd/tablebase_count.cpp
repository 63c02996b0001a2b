/*
 * Counts the tablebase files that can be opened and reports the total. Each class is tried under
 * two names, one per side to move, so a class with both files adds two. Files are closed at once.
 */
#include "epd/tablebase_count.h"

#include <cstdio>

#include "driver/globals.h"
#include "epdkit/epd_tbclass.h"

int CountTablebaseFiles() {
  int count = 0;
  for (int index = 0; index < EPD_TB_CLASSES; index++) {
    for (int colour : {EPD_WHITE, EPD_BLACK}) {
      if (std::FILE* file =
              std::fopen(EPDTablebaseFileName(tablebase_directory, index, colour).c_str(), "rb")) {
        std::fclose(file);
        count++;
      }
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
