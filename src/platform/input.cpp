#include "platform/input.h"

#include <cctype>
#include <cerrno>

#include <poll.h>

#include "platform/clock.h"
#include "platform/problem.h"
#include "platform/signals.h"

int read_wait_limit = -1;

namespace {

// True when the stream holds characters already read from its file, so that
// the next getc cannot block.
bool HasBufferedInput(FILE* stream) {
#ifdef __GLIBC__
  return stream->_IO_read_ptr < stream->_IO_read_end;
#else
  (void)stream;
  return true;  // no way to tell: read at once, as plain stdio would
#endif
}

// Waits until the stream can be read without blocking; false when read_wait_limit
// ran out first. A signal that arrives before or during the wait is acted on
// within a fraction of a second.
bool WaitForInput(FILE* stream) {
  constexpr int kPollMilliseconds = 200;
  const int descriptor = fileno(stream);
  if (descriptor < 0) return true;
  const int64_t deadline = read_wait_limit >= 0 ? TickMilliseconds() + read_wait_limit : 0;
  for (;;) {
    ActOnSignals();
    if (HasBufferedInput(stream)) return true;
    int slice = kPollMilliseconds;
    if (read_wait_limit >= 0) {
      const int64_t left = deadline - TickMilliseconds();
      slice = left <= 0 ? 0 : static_cast<int>(left < slice ? left : slice);
    }
    pollfd ready{descriptor, POLLIN, 0};
    const int result = poll(&ready, 1, slice);
    if (result > 0) return true;
    if (result < 0 && errno != EINTR) return true;
    if (read_wait_limit >= 0 && TickMilliseconds() >= deadline) return false;
  }
}

}  // namespace

int InputPending(FILE* stream) { return InputPendingWithin(stream, 0); }

int InputPendingWithin(FILE* stream, int milliseconds) {
  if (HasBufferedInput(stream)) return 1;
  const int descriptor = fileno(stream);
  if (descriptor < 0) return 1;
  pollfd ready{descriptor, POLLIN, 0};
  const int result = poll(&ready, 1, milliseconds);
  if (result < 0) return errno == EINTR ? 0 : 1;
  // POLLIN, POLLHUP, POLLERR and POLLNVAL all mean a read returns at once.
  return result > 0 ? 1 : 0;
}

void SkipBufferedBlanks(FILE* stream) {
#ifdef __GLIBC__
  while (HasBufferedInput(stream)) {
    const int c = std::getc(stream);
    if (c == EOF) return;
    if (!std::isspace(c)) {
      std::ungetc(c, stream);
      return;
    }
  }
#else
  (void)stream;
#endif
}

int ReadChar(FILE* stream) {
  for (;;) {
    if (!WaitForInput(stream)) return EOF;
    errno = 0;
    const int c = std::getc(stream);
    if (c != EOF) return c;
    if (std::ferror(stream) && errno == EINTR) {
      // A signal broke the wait: act on a termination request, else wait again.
      std::clearerr(stream);
      ActOnSignals();
      continue;
    }
    return EOF;
  }
}

int ReadToken(FILE* stream, char* buffer, size_t size) {
  size_t length = 0;
  buffer[0] = '\0';
  int c = ReadChar(stream);
  while (c != EOF && std::isspace(c)) c = ReadChar(stream);
  if (c == EOF) return 0;
  bool too_long = false;
  while (c != EOF && !std::isspace(c)) {
    if (length + 1 < size) buffer[length++] = static_cast<char>(c);
    else too_long = true;
    c = ReadChar(stream);
  }
  // The blank or newline that ended the token stays unread, as with scanf.
  if (c != EOF) std::ungetc(c, stream);
  buffer[length] = '\0';
  // A part of a word would be another word (another file name): none is taken.
  if (too_long) {
    ReportProblem("a word of more than %zu characters is refused.\n", size - 1);
    buffer[0] = '\0';
  }
  return 1;
}

int ReadLine(FILE* stream, char* buffer, size_t size) {
  size_t length = 0;
  int c = ReadChar(stream);
  if (c == EOF) {
    buffer[0] = '\0';
    return 0;
  }
  bool too_long = false;
  while (c != EOF && c != '\n') {
    if (length + 1 < size) buffer[length++] = static_cast<char>(c);
    else too_long = true;
    c = ReadChar(stream);
  }
  if (length && buffer[length - 1] == '\r') length--;
  buffer[length] = '\0';
  if (too_long) {
    ReportProblem("a line of more than %zu characters is refused.\n", size - 1);
    buffer[0] = '\0';
  }
  return 1;
}

int ReadWholeLine(FILE* stream, std::string* line) {
  line->clear();
  int c = ReadChar(stream);
  if (c == EOF) return 0;
  while (c != EOF && c != '\n') {
    line->push_back(static_cast<char>(c));
    c = ReadChar(stream);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return 1;
}
