// The tablebase files present in the tablebase directory, counted at start-up.
#pragma once

#include <string>

// The number of sound class files (both sides to move) in tablebase_directory;
// a damaged one (of the wrong size for its class) is reported and not counted.
int CountTablebaseFiles();
// Prints "%hd tablebase file(s) found in the %s directory." or "No tablebase
// files found in the %s directory.".
void ReportTablebaseFiles();
// Says that the class file at path is damaged, with its size and the size its
// class needs.
void ReportDamagedTablebase(const std::string& path);
