/*
 * Both exit paths run the end-of-game learning before CloseProgramFiles closes the learning files,
 * then exit with status 1.
 */
#include "driver/shutdown.h"

#include <cstdio>
#include <cstdlib>

#include "book/book.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/resign.h"
#include "platform/signals.h"
#include "platform/termination.h"

void CloseProgramFiles() {
  CloseBookFiles();
  CloseLearningFiles();
  CloseLogFiles();
  if (auto232_port) std::fclose(auto232_port);
  // Cleared so that a second call does not close the port again.
  auto232_port = nullptr;
}

// The error flag still tells of an earlier failed write when this flush succeeds.
bool StandardOutputFailed() { return std::fflush(stdout) != 0 || std::ferror(stdout); }

void EndIfStandardOutputFailed() {
  if (!StandardOutputFailed()) return;
  std::fprintf(stderr, "marlix: standard output cannot be written; ending.\n");
  EndOfGameLearning();
  CloseProgramFiles();
  std::exit(1);
}

void TerminateOnSignal() {
  EndOfGameLearning();
  CloseProgramFiles();
  std::fflush(stdout);
  std::exit(1);
}
