// Writing a file in place of another so that neither a kill nor a full disk
// ever leaves it half-written: the new contents go to a temporary file beside
// the target, are flushed to the disk, and are renamed over the target only
// when they are whole. A failure leaves the old file (or none) as it was.
//
// The temporary files, and the private folders of a long job (the book's
// sort), carry the number of the process that made them and are locked while
// it works on them, so that the files a killed run left behind are known for
// what they are and can be removed (RemoveStaleTemporaries), and nobody
// else's.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct ReplacedFile {
  FILE* stream = nullptr;  // where the new contents are written
  std::string target;      // the file they replace (a link's own file, for a link)
  std::string temporary;   // the file beside it; empty when the target is written directly
};

// Opens a temporary file beside target for writing (binary, as "wb+" opens it).
// A target that exists and is no regular file (a terminal, a pipe, a device
// such as /dev/null) is opened directly instead, and so is a file the user may
// change in a folder that takes no new file. Returns the stream, or nullptr
// when it cannot be had (errno tells why).
FILE* BeginReplacement(ReplacedFile& file, const char* target);
// Flushes the stream to the disk, closes it and renames the temporary file over
// the target. True when the target now holds everything written; otherwise the
// temporary file is removed and the target is left as it was.
bool FinishReplacement(ReplacedFile& file);
// Drops what was written: the target stays as it was.
void AbandonReplacement(ReplacedFile& file);
// The whole contents at once; true when the target now holds them.
bool ReplaceFileWith(const std::string& target, const void* bytes, size_t size);

// Flushes an open file's written bytes to the disk: true when they are there.
bool SyncToDisk(FILE* stream);
// Makes a renamed or removed name in the folder of path last (best effort).
void SyncFolderOf(const std::string& path);
// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path);

// A private folder of this process beside target for the temporary files of a
// long job, "<folder>/.marlix-sort-<pid>-XXXXXX": made and locked. Returns the
// folder's name and a descriptor that holds the lock (close it when done), or
// an empty name.
std::string MakePrivateFolder(const std::string& target, int* lock_descriptor);
// Removes what killed runs left in folder: temporary files beside a target and
// private folders whose process has ended and whose lock nobody holds.
// Returns the names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder);
