// The xboard dialogue of protocol version 2, for a front end that said
// "protover 2" (or higher): the feature list, "usermove" and "move", "ping" and
// "pong", the protocol's error and result forms and its thinking lines. A front
// end that never says protover keeps the protocol-1 dialogue unchanged.
#pragma once

#include <cstddef>

#include "board/types.h"

// The protocol-2 words (and the protocol-2 meaning of "ics", "name" and the
// like), offered before the command table while protocol 2 is on. Returns
// NOT_A_COMMAND for every other word.
int Xboard2Command(const char* word);
// The "protover" word in any mode: protocol 2 starts for a version of 2 or more.
int CommandProtover();

// Main loop: after a "usermove" token, the move itself into token. False when
// the input ended.
bool ReadUserMove(char* token, size_t size);
// A token that is neither a command nor a legal move ("Illegal move: ..." or
// "Error (unknown command): ..."); with drop_line the rest of its line goes with it.
void ReportNoMove(const char* token, bool was_user_move, bool drop_line);

// The program's move ("move e7e5").
void AnnounceXboard2Move(Move move);
// After the program's turn (its move, a result, or no move at all): the pongs
// held back while it thought.
void SendHeldPongs();
// After a move at the root: the result when the game has ended ("1-0 {White
// mates}", "1/2-1/2 {Stalemate}", ...). True when it has.
bool ReportXboard2Result();

// During a search. "ping" while the program thinks on its own move waits for
// the move; otherwise it is answered at once.
void Xboard2Ping(const char* number);
// A command the search cannot take now.
void Xboard2Refused(const char* line);
// The analysis status line, "stat01: time nodes ply left total move".
void Xboard2Status();

// Before the program's own search: a front end that sent no clock at all
// (neither level, time nor st) gets a move within a few seconds.
void Xboard2SearchLimits(bool starting);
// The front end has given a clock (level, time, otim, st).
void NoteFrontEndClock();
