#include "driver/interpreter.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "driver/command_table.h"
#include "driver/globals.h"
#include "epd/glue.h"
#include "platform/formatted.h"
#include "platform/input.h"

int epd_hook_enabled = 0;

namespace {

// The inline parts of the command now running. A command that runs another
// command keeps its own parts: each ExecuteCommand has its own record.
struct InlineParts {
  char after_slash[ARGUMENT_SIZE];
  char after_equals[ARGUMENT_SIZE];
  bool has_slash;
  bool has_equals;
};

InlineParts* current_parts = nullptr;

// Copies at most size - 1 characters and always ends the copy.
void CopyText(char* destination, size_t size, const char* source) {
  const size_t length = std::min(std::strlen(source), size - 1);
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}

bool TakeInline(char* destination, size_t size) {
  if (!current_parts) return false;
  if (current_parts->has_slash) {
    CopyText(destination, size, current_parts->after_slash);
    current_parts->has_slash = false;
    return true;
  }
  if (current_parts->has_equals) {
    CopyText(destination, size, current_parts->after_equals);
    current_parts->has_equals = false;
    return true;
  }
  return false;
}

}  // namespace

bool MatchCommand(const char* name, const char* word) {
  if (std::strcmp(name, word) == 0) return true;
  const size_t length = std::strlen(word);
  return length > 0 && std::strncmp(name, word, length) == 0;
}

int NextArgument(char* destination, size_t size) {
  if (TakeInline(destination, size)) return 1;
  return ReadToken(command_source, destination, size);
}

int PeekArgument(char* destination, size_t size) {
  destination[0] = '\0';
  int c = ReadChar(command_source);
  if (c != ' ' && c != '\t') {
    // The end of the command's line is used up; anything else belongs to what
    // follows (a command run from inside the program has no line of its own).
    if (c != EOF && c != '\n') std::ungetc(c, command_source);
    return 0;
  }
  // Blanks that end the line are no argument: the next line's token is no
  // part of this command.
  do c = ReadChar(command_source);
  while (c == ' ' || c == '\t');
  if (c != EOF) std::ungetc(c, command_source);
  if (c == EOF || c == '\n' || c == '\r') return 0;
  return ReadToken(command_source, destination, size);
}

int OptionalArgument(char* destination, size_t size) {
  if (TakeInline(destination, size)) return 1;
  return PeekArgument(destination, size);
}

bool HasInlineArgument() { return current_parts && (current_parts->has_slash || current_parts->has_equals); }

const char* NextField(int first, char* buffer, size_t size) {
  static char* position = nullptr;
  static char field[ARGUMENT_SIZE];
  if (first) position = buffer;
  for (;;) {
    if (!position) position = buffer;
    while (*position && std::strchr(" ;/\t", *position)) position++;
    if (*position) break;
    // The buffer is used up: the next field comes from the input.
    if (!ReadToken(command_source, buffer, size)) {
      field[0] = '\0';
      return field;
    }
    position = buffer;
  }
  size_t length = 0;
  while (*position && !std::strchr(" ;/\t", *position)) {
    if (length + 1 < sizeof field) field[length++] = *position;
    position++;
  }
  field[length] = '\0';
  return field;
}

void RestOfLine(char* destination, size_t size) {
  char inline_text[ARGUMENT_SIZE] = "";
  char part[ARGUMENT_SIZE];
  if (current_parts && current_parts->has_equals) {
    // The text after '=' holds the whole inline remainder, '/' parts included.
    CopyText(inline_text, sizeof inline_text, current_parts->after_equals);
    current_parts->has_equals = current_parts->has_slash = false;
  } else if (TakeInline(part, sizeof part)) {
    CopyText(inline_text, sizeof inline_text, part);
  }
  char line[ARGUMENT_SIZE];
  // A command at the end of its line leaves only the newline to read.
  if (!ReadLine(command_source, line, sizeof line)) line[0] = '\0';
  std::snprintf(destination, size, "%s%s%s", inline_text, inline_text[0] && line[0] ? " " : "", line);
}

std::string LineArgument() {
  std::string text;
  char part[ARGUMENT_SIZE];
  if (current_parts && current_parts->has_equals) {
    text = current_parts->after_equals;
    current_parts->has_equals = current_parts->has_slash = false;
  } else if (TakeInline(part, sizeof part)) {
    text = part;
  }
  std::string line;
  for (int c = ReadChar(command_source); c != EOF && c != '\n'; c = ReadChar(command_source))
    line += static_cast<char>(c);
  if (!text.empty() && !line.empty()) text += ' ';
  text += line;
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

int ExecuteCommand(const char* token) {
  if (!token || !token[0]) return NOT_A_COMMAND;
  // Before anything else, the EPD glue's commands (exact names only).
  if (epd_hook_enabled && EpdIsCommand(token)) return EpdRunCommand(token);
  InlineParts parts{};
  char word[ARGUMENT_SIZE];
  CopyText(word, sizeof word, token);
  if (char* equals = std::strchr(word, '=')) {
    CopyText(parts.after_equals, sizeof parts.after_equals, equals + 1);
    parts.has_equals = true;
    *equals = '\0';
  }
  if (char* slash = std::strchr(word, '/')) {
    CopyText(parts.after_slash, sizeof parts.after_slash, slash + 1);
    parts.has_slash = true;
    *slash = '\0';
  }
  InlineParts* const outer = current_parts;
  current_parts = &parts;
  const int result = DispatchCommand(word);
  current_parts = outer;
  return result;
}

int ExecuteCommandFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormattedText(format, args);
  va_end(args);
  return ExecuteCommand(text.c_str());
}

int ClampedNumber(const char* text) {
  constexpr long long kLimit = 100000000;
  const long long number = std::strtoll(text, nullptr, 10);
  return static_cast<int>(std::clamp(number, -kLimit, kLimit));
}

int NumberArgument() {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  return ClampedNumber(argument);
}
