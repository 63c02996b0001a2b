#include "platform/written_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/problem.h"

FILE* OpenWrittenFile(ReplacedFile& file, const char* name) {
  FILE* out = BeginReplacement(file, name);
  if (!out) ReportProblem("unable to open %s for write.\n", name);
  return out;
}

bool CloseWrittenFile(ReplacedFile& file, const char* name) {
  const bool direct = file.temporary.empty();
  if (FinishReplacement(file)) return true;
  if (direct) ReportProblem("unable to write %s.\n", name);
  else ReportProblem("unable to write %s; it is left as it was.\n", name);
  return false;
}

bool CloseKeptFile(FILE* out, const char* name, long whole) {
  const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
  const bool closed = std::fclose(out) == 0;
  if (flushed && closed) return true;
  // A device (such as /dev/full) or a pipe has nothing to cut.
  struct stat status {};
  const bool regular = stat(name, &status) == 0 && S_ISREG(status.st_mode);
  if (whole >= 0 && regular && status.st_size > whole) (void)truncate(name, whole);
  ReportProblem("unable to write %s.\n", name);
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
