#include "platform/written_file.h"

#include <sys/stat.h>
#include <unistd.h>

FILE* OpenWrittenFile(const char* name) {
  FILE* out = std::fopen(name, "w");
  if (!out) std::printf("unable to open %s for write.\n", name);
  return out;
}

bool CloseWrittenFile(FILE* out, const char* name, long whole) {
  const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
  const bool closed = std::fclose(out) == 0;
  if (flushed && closed) return true;
  // A device (such as /dev/full) or a pipe has nothing to remove or cut.
  struct stat status {};
  const bool regular = stat(name, &status) == 0 && S_ISREG(status.st_mode);
  if (whole == WRITTEN_REMOVE && regular && std::remove(name) == 0) {
    std::printf("unable to write %s; the incomplete file was removed.\n", name);
    return false;
  }
  // A record cut short by the failure would read as a damaged one.
  if (whole >= 0 && regular && status.st_size > whole) (void)truncate(name, whole);
  std::printf("unable to write %s.\n", name);
  return false;
}

long RecordStart(FILE* out) { return std::ftell(out); }

void DropPartialRecord(FILE* out, long start) {
  // What the failed flush did not write is dropped with it.
  std::fflush(out);
  std::clearerr(out);
  // The stream's position follows the cut, where the next record begins.
  if (start >= 0 && ftruncate(fileno(out), start) == 0) std::fseek(out, start, SEEK_SET);
}
