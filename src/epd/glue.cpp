/*
 * Turns a command line into words, looks the first one up in the command table and calls that
 * row's handler. The words lie in glue_tokens, which EpdIsCommand and EpdDispatch both refill, so
 * they hold only the latest line. EpdRunCommand builds such a line from the command stream, using
 * the row's word count to know how much to read, and passes it to EpdDispatch.
 */
#include "epd/glue.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/globals.h"
#include "driver/interpreter.h"
#include "epd/bridge.h"
#include "epd/command_list.h"
#include "epd/search_tables.h"
#include "epd/tablebase_count.h"
#include "epdkit/epd_kit.h"
#include "platform/input.h"
#include "search/search_state.h"

std::vector<std::string> glue_tokens;

namespace {

// The assembled command line, parameters included, fits this buffer.
constexpr size_t kLineSize = 256;

void SplitWords(const char* text) {
  glue_tokens.clear();
  const char* p = text;
  while (*p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) p++;
    const char* start = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) p++;
    // Trailing blanks leave start at the terminator, so they add no empty word.
    if (p > start) glue_tokens.emplace_back(start, p);
  }
}

}  // namespace

const EpdCommandRow* FindEpdCommand(const std::string& name) {
  for (const EpdCommandRow& row : kEpdCommands) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// The count includes the command itself, so 2 means one parameter.
bool EpdWordCountIs(int words) {
  if (static_cast<int>(glue_tokens.size()) == words) return true;
  switch (words) {
    case 1: std::printf("This command takes no parameters.\n"); break;
    case 2: std::printf("This command takes one parameter.\n"); break;
    case 3: std::printf("This command takes two parameters\n"); break;
    default: std::printf("This command takes three parameters\n"); break;
  }
  return false;
}

bool EpdIsCommand(const char* text) {
  SplitWords(text);
  return !glue_tokens.empty() && FindEpdCommand(glue_tokens[0]);
}

int EpdTokenCount(const char* word) {
  const EpdCommandRow* row = FindEpdCommand(word);
  return row ? row->words : 0;
}

int EpdDispatch(const char* line) {
  SplitWords(line);
  const EpdCommandRow* row = glue_tokens.empty() ? nullptr : FindEpdCommand(glue_tokens[0]);
  if (!row) {
    std::printf("EG fault: can't locate valid EG command\n");
    return 0;
  }
  // Copied so that the failure message does not depend on what glue_tokens holds after the handler
  // has run.
  const std::string name = glue_tokens[0];
  const bool ok = row->handler();
  if (!ok) std::printf("EG fault: a problem occurred during %s processing\n", name.c_str());
  std::fflush(stdout);
  return ok ? 1 : 0;
}

int EpdRunCommand(const char* word) {
  // Refusing before the first ReadToken leaves the parameters unread in the command stream.
  if (think_active || ponder_active) return COMMAND_REFUSED;
  std::string line = word;
  const int words = EpdTokenCount(word);
  char argument[ARGUMENT_SIZE];
  // Starts at 1 because the command word is already in line: a row of 3 words reads two more, and
  // an unknown name (0) reads none.
  for (int i = 1; i < words && ReadToken(command_source, argument, sizeof argument); i++) {
    line += ' ';
    line += argument;
  }
  if (line.size() >= kLineSize) {
    // Every word was read all the same, so that none is taken for a move.
    std::printf("This command line is longer than %zu characters.\n", kLineSize - 1);
    std::printf("EG fault: a problem occurred during %s processing\n", word);
    std::fflush(stdout);
    return COMMAND_DONE;
  }
  EpdDispatch(line.c_str());
  return COMMAND_DONE;
}

void EpdGlueInit() {
  std::printf("EPD Kit revision date: 1996.04.21\n");
  // Comes first because it builds the class table that the tablebase steps below rely on.
  EPDInit();
  glue_game = EPDGameCreate();
  EPDSetInitial(glue_position);
  ReportTablebaseFiles();
  OpenSearchTablebases(tablebase_directory);
  std::fflush(stdout);
}

void EpdGlueTerm() {
  CloseSearchTablebases();
  // Released and cleared before EPDTerm, which frees the games still allocated and would leave
  // this pointer dangling.
  if (glue_game) EPDGameRelease(glue_game);
  glue_game = nullptr;
  EPDTerm();
  glue_tokens.clear();
  glue_tokens.shrink_to_fit();
}
