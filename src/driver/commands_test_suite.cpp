// The "test" command: runs a suite file through the test-suite runner.
#include <cstdio>
#include <cstdlib>

#include "driver/commands.h"
#include "driver/interpreter.h"
#include "driver/testsuite.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "search/iterate.h"

int CommandTest(const char*) {
  char name[ARGUMENT_SIZE];
  NextArgument(name, sizeof name);
  char count[ARGUMENT_SIZE];
  PeekArgument(count, sizeof count);
  FILE* suite = name[0] ? std::fopen(name, "r") : nullptr;
  if (!suite) {
    LogProblem("unable to open %s for input\n", name);
    return COMMAND_DONE;
  }
  // N: a position is done after N iterations in a row choose a solution.
  char* end = nullptr;
  const long wanted = count[0] ? std::strtol(count, &end, 10) : 0;
  if (count[0] && (*end || wanted < 1)) {
    LogPrint(0, "ignoring \"%s\": the early-exit count is a number of iterations from 1 up\n", count);
  } else if (wanted >= 1) {
    early_exit_count = static_cast<int>(wanted > 9999 ? 9999 : wanted);
  }
  // The suite is read from its own stream: commands typed meanwhile still come
  // from the current input, which is where the program reads on afterwards.
  RunTestSuite(suite);
  std::fclose(suite);
  return COMMAND_DONE;
}
