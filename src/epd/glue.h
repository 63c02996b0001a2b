// The EPD command glue: 26 commands named "epd" and four letters, run on the
// program's position and game through the toolkit of src/epdkit.
#pragma once

// True when text has a word and its first word is a glue command name (exact).
bool EpdIsCommand(const char* text);
// The number of words the command's line has, the command included; 0 for no command.
int EpdTokenCount(const char* word);
// Runs a whole glue command line; 1 when the command succeeded, 0 when it failed.
int EpdDispatch(const char* line);

// The interpreter's hook for a glue command word: refused (COMMAND_REFUSED)
// while a search runs, otherwise the command's other words are read from the
// command stream and the line is run (COMMAND_DONE).
int EpdRunCommand(const char* word);

// At start-up, after the tables and the initial position: the toolkit, the
// glue's game record and the tablebase count.
void EpdGlueInit();
// At the end of the program.
void EpdGlueTerm();
