// Files the user names for the program to write (savegame, savepos, log n file):
// every write is checked, and success is claimed only when the whole file is
// on disk.
#pragma once

#include <cstdio>

// Opens name for writing; on failure prints "unable to open NAME for write."
// and returns nullptr.
FILE* OpenWrittenFile(const char* name);

// Closes out, opened by OpenWrittenFile. True when every write, the flush and
// the close succeeded; otherwise prints "unable to write NAME" and removes what
// was written of a regular file, as the message says.
bool CloseWrittenFile(FILE* out, const char* name);
