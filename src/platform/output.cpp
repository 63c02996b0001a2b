/*
 * Flushes console and log after each message, so a failed log write is noticed in the same call
 * and turns logging off.
 */
#include "platform/output.h"
#include "platform/problem.h"

#include <cstdarg>

FILE* log_stream = nullptr;
int verbose_level = 9;
int trace_depth = 0;
int xboard_mode = 0;
int ics_mode = 0;
int xboard_protocol = 1;
int uci_mode = 0;

void LogPrint(int level, const char* format, ...) {
  va_list args;
  if (level <= verbose_level) {
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
  }
  if (log_stream) {
    // The console's vfprintf may have used up args, so it is started afresh.
    va_start(args, format);
    std::vfprintf(log_stream, format, args);
    va_end(args);
    FlushLog();
  }
}

void FlushLog() {
  if (!log_stream) return;
  // The error mark stays set, so a failed write anywhere in the log shows here.
  if (std::fflush(log_stream) == 0 && !std::ferror(log_stream)) return;
  std::fclose(log_stream);
  // Once null, later calls skip the log.
  log_stream = nullptr;
  ReportProblem("unable to write the log file; the program goes on without it.\n");
}
