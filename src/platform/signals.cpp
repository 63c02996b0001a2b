#include "platform/signals.h"

#include <unistd.h>

#include "platform/termination.h"

volatile std::sig_atomic_t interrupt_signalled = 0;
volatile std::sig_atomic_t termination_signalled = 0;
volatile std::sig_atomic_t interrupt_only_stops_search = 0;

namespace {

// A request to end that is still not acted on after this long comes from within
// a long computation that never looks at the flags (a deep perft): the program
// then ends from the alarm. Every file is flushed as it is written.
constexpr unsigned kEndGraceSeconds = 3;

void EndAtOnce(int) { _exit(1); }

// Async-signal-safe: writes flags and arms the alarm, nothing else.
void HandleSignal(int signal_number) {
  if (signal_number == SIGINT && interrupt_only_stops_search) {
    interrupt_signalled = 1;
    return;
  }
  if (!termination_signalled) alarm(kEndGraceSeconds);
  termination_signalled = 1;
}

}  // namespace

void IgnoreWriteSignals() {
  // A closed pipe or a file grown past its limit then fails the write, which the
  // program reports, instead of ending it on the spot with its files open.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void InstallSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = HandleSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns and the flag is seen
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  action.sa_handler = EndAtOnce;
  sigaction(SIGALRM, &action, nullptr);
}

void ActOnSignals() {
  if (termination_signalled) TerminateOnSignal();
}
