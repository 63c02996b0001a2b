// Interrupt and termination signals. The handler only records the signal; the
// program acts on it at the next chance: at once while it waits for input (the
// wait is broken by the signal), and at every input poll while it searches. A
// request to end that finds no such chance within a few seconds ends the
// program from an alarm.
#pragma once

#include <csignal>

// Set by an interrupt that only asks a running search to stop (xboard mode);
// the search clears it when it takes it over.
extern volatile std::sig_atomic_t interrupt_signalled;
// Set by a signal that ends the program (termination, or interrupt outside xboard mode).
extern volatile std::sig_atomic_t termination_signalled;
// While set, an interrupt only stops the search instead of ending the program.
extern volatile std::sig_atomic_t interrupt_only_stops_search;

// Installs the handler for interrupt (2) and termination (15), without restarting
// interrupted reads, so that a termination request is seen while the program waits.
void InstallSignalHandlers();
// Writes to a closed pipe or past the file-size limit fail instead of ending the
// program; called first thing.
void IgnoreWriteSignals();

// Ends the program when a termination signal has arrived; otherwise returns.
void ActOnSignals();
