// The glue's command table: 26 rows in their fixed order.
#pragma once

#include <string>
#include <vector>

struct EpdCommandRow {
  const char* name;
  int words;  // words of the command line, the command included
  const char* description;
  bool (*handler)();
  const char* more;  // the epdmore paragraph, lines ending in "\n"
};

constexpr int EPD_COMMAND_COUNT = 26;
extern const EpdCommandRow kEpdCommands[EPD_COMMAND_COUNT];

// The words of the glue command line being run.
extern std::vector<std::string> glue_tokens;

// The row of a command name (exact), or nullptr.
const EpdCommandRow* FindEpdCommand(const std::string& name);
// Prints the message for a wrong number of words and returns false, or true
// when the line has the command's count.
bool EpdWordCountIs(int words);
