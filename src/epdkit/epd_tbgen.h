// Distance-to-mate tablebases by retrograde analysis, for the classes of the
// class table (both sides to move). Classes reached by captures and promotions
// are generated first, or read from the folder when their files are there.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "epdkit/epd_tbclass.h"

struct EPDTablebaseSet {
  std::string directory;
  // Values by class index, per side to move (White first), in file encoding.
  std::map<int, std::array<std::vector<int16_t>, 2>> tables;
};

struct EPDGenerationReport {
  int index;
  double seconds;
  int longest_mate[2];  // longest mate in moves for the side to move, per side (0 when none)
  bool written;         // both files written
};

// Makes the class's values available in the set: read from the folder when
// both files are there and regenerate is false, otherwise generated (after
// the classes it reaches) and written to the folder. Each generated class adds
// a line to reports. False when a file cannot be written.
bool EPDEnsureTablebase(EPDTablebaseSet& set, int index, bool regenerate,
                        std::vector<EPDGenerationReport>& reports);
