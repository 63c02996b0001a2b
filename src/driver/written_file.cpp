#include "driver/written_file.h"

#include <sys/stat.h>

FILE* OpenWrittenFile(const char* name) {
  FILE* out = std::fopen(name, "w");
  if (!out) std::printf("unable to open %s for write.\n", name);
  return out;
}

bool CloseWrittenFile(FILE* out, const char* name) {
  const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
  const bool closed = std::fclose(out) == 0;
  if (flushed && closed) return true;
  // A partial game or position would read as a whole one later. A device (such
  // as /dev/full) or a pipe has nothing to remove.
  struct stat status {};
  if (stat(name, &status) == 0 && S_ISREG(status.st_mode) && std::remove(name) == 0) {
    std::printf("unable to write %s; the incomplete file was removed.\n", name);
  } else {
    std::printf("unable to write %s.\n", name);
  }
  return false;
}
