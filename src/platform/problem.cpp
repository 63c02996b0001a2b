/*
 * Formats a message once, then routes it: whole to the console, or line by line to a front end.
 * LogProblem goes through LogPrint in both cases.
 */
#include "platform/problem.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/formatted.h"
#include "platform/output.h"

namespace {

void SendLines(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // Blank lines are dropped: "\na\n\n" sends only "a".
    if (line.find_first_not_of(" \t") != std::string::npos) SendProblemToFrontEnd(line.c_str());
    start = end + 1;
  }
}

}  // namespace

bool FrontEndDialogue() { return uci_mode || xboard_protocol >= 2; }

void ReportProblem(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormattedText(format, args);
  va_end(args);
  if (FrontEndDialogue()) {
    SendLines(text);
    return;
  }
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

void LogProblem(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormattedText(format, args);
  va_end(args);
  // Passed through "%s" because a percent sign in the finished text would be read as a conversion.
  LogPrint(0, "%s", text.c_str());
  if (FrontEndDialogue()) SendLines(text);
}
