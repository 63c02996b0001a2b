// Verbosity-gated printing to standard output that also copies to the log file.
#pragma once

#include <cstdio>

extern FILE* log_stream;   // the open log file, or nullptr
extern int verbose_level;  // LogPrint shows a message on the console up to this level
extern int trace_depth;    // plies of the tree that perft and the search list as they go

// Prints when level <= verbose_level; always writes the log when it is open.
void LogPrint(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Flushes the log. When a write to it has failed (a full disk), the log is
// closed and that is said once; the program carries on without it.
void FlushLog();

// Interface modes, set by the commands that start them; they decide what the
// output shows (prompts, thinking lines, announcements).
extern int xboard_mode;      // an xboard/winboard front end drives the program
extern int ics_mode;         // an interface program to a chess server drives it
extern int xboard_protocol;  // the xboard protocol version the front end speaks (1, or 2 after "protover 2")
extern int uci_mode;         // a UCI front end drives it
