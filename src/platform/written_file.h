// Files the user names for the program to write (savegame, savepos, log n file,
// the EPD file commands) and the learning files: every write is checked, and
// success is claimed only when the whole file is on disk.
#pragma once

#include <climits>
#include <cstdio>

// Opens name for writing; on failure prints "unable to open NAME for write."
// and returns nullptr.
FILE* OpenWrittenFile(const char* name);

// What a failed file keeps: by default nothing (a partial game or position
// would read as a whole one later); a file of records that stand alone keeps
// its first whole bytes, and a file kept open and updated in place all of it.
constexpr long WRITTEN_REMOVE = -1;
constexpr long WRITTEN_KEEP = LONG_MAX;

// Closes out. True when every write, the flush and the close succeeded;
// otherwise prints "unable to write NAME; the incomplete file was removed." and
// removes a regular file (with whole at WRITTEN_REMOVE), or prints "unable to
// write NAME." and cuts the file back to whole bytes when it is longer.
bool CloseWrittenFile(FILE* out, const char* name, long whole = WRITTEN_REMOVE);

// For a file kept open for appending records (the learning files): where the
// next record begins, and after a write of it failed, the file cut back to
// that start, so that no half record stays before the next one.
long RecordStart(FILE* out);
void DropPartialRecord(FILE* out, long start);
