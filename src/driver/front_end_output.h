// The protocol stream of the modern front-end dialogues (xboard protocol 2 and
// UCI): once one of them starts, its lines are the only text that reaches the
// front end. Standard output then leads nowhere, so that no console message,
// prompt or echo written anywhere else can be taken for part of the dialogue.
#pragma once

#include <cstdint>

#include "board/types.h"

// Takes standard output over for the protocol (once; later calls do nothing).
void TakeOverStandardOutput();
// True once the protocol owns the output.
bool ProtocolOwnsOutput();
// Writes one line (the newline is added) to the front end and flushes it. A
// front end that is gone ends the program.
void ProtocolLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Runs body with standard output leading to the front end again (a command whose
// report is the answer, such as the bench).
void WithFrontEndOutput(void (*body)());

// A move as both dialogues write it: e2e4, e7e8q.
const char* ProtocolMoveText(Move move);

// The end of the front end's input: the program stops at once, searching or not.
[[noreturn]] void EndForFrontEnd();
