#include "driver/front_end_output.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "board/notation_out.h"
#include "driver/interpreter.h"

namespace {

FILE* protocol_stream = nullptr;
int front_end_descriptor = -1;

}  // namespace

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
  ExecuteCommand("end");
  std::_Exit(0);  // "end" exits; this only satisfies the declaration
}
