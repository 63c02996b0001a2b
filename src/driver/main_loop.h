// The main loop: reading the opponent's moves and commands, searching for and
// playing the program's moves, and noticing the end of the game at the root.
#pragma once

#include "board/types.h"

// Runs the game forever; the program ends through "end", "quit", the end of
// standard input or a termination signal.
[[noreturn]] void MainLoop();

// How many tokens the turns have read from standard input so far.
int TokensReadFromInput();

// Writes a move to the autoplayer's port, a little after the move was made;
// black's moves are marked with a tab.
void WriteAuto232(Move move, Side side, bool programs_move);

// After mover's move was played at the root: prints the draw by repetition or by
// the fifty-move rule. Returns 1 for a repetition draw, 2 for the fifty-move rule.
int AnnounceRootDraw(int mover);
