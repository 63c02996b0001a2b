// The program entry: the command line, the one-time start-up and the hand-over
// to the main loop.
#pragma once

// Reads the command line, starts the program up and runs the main loop.
[[noreturn]] void ProgramEntry(int argc, char** argv);

// One-time start-up: tables and initial position, then the numbered log and
// game files (continue mode reopens the last pair and replays its game).
void StartupInit(int continue_mode);
// Start-up for a front end that wants no files: the tables, the initial position
// and the hash tables, the EPD commands and the signal handlers; no log, game
// record or start-up command file.
void StartupWithoutFiles();
// A UCI dialogue begins: closes the learning files and the log pair, and removes
// each of them that start-up created and that nothing has used since (a
// learning file still at the size start-up left it; the log pair when no move
// is recorded and the command that began the dialogue was the first read).
// Files that were there before start-up are never removed.
void RemoveUntouchedStartupFiles();
