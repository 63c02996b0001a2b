// The tablebase files present in the tablebase directory, counted at start-up.
#pragma once

// The number of class files (both sides to move) that open in tablebase_directory.
int CountTablebaseFiles();
// Prints "%hd tablebase file(s) found in the %s directory." or "No tablebase
// files found in the %s directory.".
void ReportTablebaseFiles();
