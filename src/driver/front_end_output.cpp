#include "driver/front_end_output.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "board/notation_out.h"
#include "driver/interpreter.h"
#include "platform/output.h"
#include "platform/problem.h"

namespace {

FILE* protocol_stream = nullptr;
int front_end_descriptor = -1;

// While start-up text is held: where standard output goes meanwhile, and the
// real standard output.
int held_descriptor = -1;
int real_output_descriptor = -1;

// Back to the real standard output; the held text stays in held_descriptor.
void EndHold() {
  std::fflush(stdout);
  dup2(real_output_descriptor, STDOUT_FILENO);
  close(real_output_descriptor);
  real_output_descriptor = -1;
}

void ReleaseAtExit() { ReleaseStartupOutput(); }

}  // namespace

void HoldStartupOutput() {
  if (held_descriptor >= 0 || isatty(STDIN_FILENO)) return;
  // The held text is a file of its own: under a small limit on file sizes it
  // could not be written, and the program's output would fail.
  constexpr rlim_t kLeastFileSizeLimit = 1 << 20;
  rlimit file_size{};
  if (getrlimit(RLIMIT_FSIZE, &file_size) != 0 ||
      (file_size.rlim_cur != RLIM_INFINITY && file_size.rlim_cur < kLeastFileSizeLimit))
    return;
  std::fflush(stdout);
  const int memory = memfd_create("marlix-startup-output", 0);
  if (memory < 0) return;
  const int real = dup(STDOUT_FILENO);
  if (real < 0 || dup2(memory, STDOUT_FILENO) < 0) {
    if (real >= 0) close(real);
    close(memory);
    return;
  }
  held_descriptor = memory;
  real_output_descriptor = real;
  std::atexit(ReleaseAtExit);
}

bool StartupOutputHeld() { return held_descriptor >= 0; }

void ReleaseStartupOutput() {
  if (held_descriptor < 0) return;
  EndHold();
  char buffer[4096];
  ssize_t got = 0;
  for (off_t at = 0; (got = pread(held_descriptor, buffer, sizeof buffer, at)) > 0; at += got) {
    // A front end that has gone shows as a failed write of standard output later.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(STDOUT_FILENO, buffer + done, static_cast<size_t>(got - done));
      if (put <= 0) break;
      done += put;
    }
  }
  close(held_descriptor);
  held_descriptor = -1;
}

void DropStartupOutput() {
  if (held_descriptor < 0) return;
  EndHold();
  close(held_descriptor);
  held_descriptor = -1;
}

void TakeOverStandardOutput() {
  if (protocol_stream) return;
  std::fflush(stdout);
  front_end_descriptor = dup(STDOUT_FILENO);
  if (front_end_descriptor < 0) return;
  protocol_stream = fdopen(front_end_descriptor, "w");
  if (!protocol_stream) {
    close(front_end_descriptor);
    front_end_descriptor = -1;
    return;
  }
  const int nowhere = open("/dev/null", O_WRONLY);
  if (nowhere >= 0) {
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
  }
}

bool ProtocolOwnsOutput() { return protocol_stream != nullptr; }

void ProtocolLine(const char* format, ...) {
  FILE* out = protocol_stream ? protocol_stream : stdout;
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
  std::fputc('\n', out);
  // Nobody reads the answers any more: there is nothing left to do.
  if (std::fflush(out) != 0 || std::ferror(out)) EndForFrontEnd();
}

void WithFrontEndOutput(void (*body)()) {
  if (!protocol_stream) {
    body();
    return;
  }
  std::fflush(stdout);
  const int nowhere = dup(STDOUT_FILENO);
  dup2(front_end_descriptor, STDOUT_FILENO);
  body();
  std::fflush(stdout);
  if (nowhere >= 0) {
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
  }
}

const char* ProtocolMoveText(Move move) {
  static char text[8];
  std::snprintf(text, sizeof text, "%s", CoordinateText(move));
  for (char* c = text; *c; c++) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return text;
}

void EndForFrontEnd() {
  // A failure said while the files close must not start the ending again.
  static bool ending = false;
  if (ending) std::_Exit(0);
  ending = true;
  ExecuteCommand("end");
  std::_Exit(0);  // "end" exits; this only satisfies the declaration
}

void SendProblemToFrontEnd(const char* line) {
  if (uci_mode) ProtocolLine("info string %s", line);
  else ProtocolLine("tellusererror %s", line);
}
