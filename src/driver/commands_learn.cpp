// The "import" command: learning files into the book and the position file.
#include <cstring>

#include "book/learn_import.h"
#include "driver/commands.h"
#include "driver/interpreter.h"
#include "platform/output.h"
#include "platform/problem.h"

int CommandImport(const char*) {
  char name[ARGUMENT_SIZE];
  if (!NextArgument(name, sizeof name) || !name[0]) {
    LogProblem("usage:  import <file> [clear]\n");
    return COMMAND_DONE;
  }
  // "clear" only when it follows on the same line.
  char word[ARGUMENT_SIZE] = "";
  const bool clear = PeekArgument(word, sizeof word) && !std::strcmp(word, "clear");
  ImportLearning(name, clear);
  return COMMAND_DONE;
}
