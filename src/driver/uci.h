// The UCI dialogue: "uci" as a command, or "marlix uci" on the command line,
// hands the program over to a UCI front end for the rest of the run. The search,
// the time rules and the tables are those of the other modes; only what is read
// and printed differs.
#pragma once

// The "uci" command: the dialogue runs until "quit" or the end of the input.
[[noreturn]] int CommandUci(const char* word);
// "marlix uci": the same without the log and game files of a normal start.
[[noreturn]] void RunUciFromCommandLine();
