#include "platform/signals.h"

volatile std::sig_atomic_t interrupt_signalled = 0;
volatile std::sig_atomic_t termination_signalled = 0;
volatile std::sig_atomic_t interrupt_only_stops_search = 0;

namespace {

// Async-signal-safe: writes two flags and nothing else.
void HandleSignal(int signal_number) {
  if (signal_number == SIGINT && interrupt_only_stops_search) interrupt_signalled = 1;
  else termination_signalled = 1;
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = HandleSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns and the flag is seen
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void ActOnSignals() {
  if (termination_signalled) TerminateOnSignal();
}
