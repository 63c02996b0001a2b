// Files the user names for the program to write (savegame, savepos, log n file,
// annotations, the EPD file commands): each is written beside its target and
// put in its place only when whole, so that a failure or a kill leaves the old
// file. And the files kept open and changed in place or appended to (the book,
// the learning files): every write is checked, a half record never stays.
#pragma once

#include <climits>
#include <cstdio>

#include "platform/replaced_file.h"

// Starts writing name; on failure says "unable to open NAME for write." and
// returns nullptr.
FILE* OpenWrittenFile(ReplacedFile& file, const char* name);
// Puts what was written in place of name. True when every write, the flush and
// the rename succeeded; otherwise says "unable to write NAME; it is left as it
// was." (for a device, "unable to write NAME.").
bool CloseWrittenFile(ReplacedFile& file, const char* name);

// Closes a file kept open and changed in place or appended to. True when the
// flush and the close succeeded; otherwise says "unable to write NAME." and,
// for a regular file longer than whole bytes, cuts it back to them (the part
// of a record the failure left).
bool CloseKeptFile(FILE* out, const char* name, long whole = LONG_MAX);

// For a file kept open for appending records (the learning files): where the
// next record begins, and after a write of it failed, the file cut back to
// that start, so that no half record stays before the next one.
long RecordStart(FILE* out);
void DropPartialRecord(FILE* out, long start);
