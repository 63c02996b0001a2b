// The protocol stream of the modern front-end dialogues (xboard protocol 2 and
// UCI): once one of them starts, its lines are the only text that reaches the
// front end. Standard output then leads nowhere, so that no console message,
// prompt or echo written anywhere else can be taken for part of the dialogue.
#pragma once

#include <cstdint>

#include "board/types.h"

// Start-up text on a pipe. A front end that speaks protocol 2 or UCI must see
// none of the console's start-up text (the banner, the first prompt, "Chess"),
// and which one it speaks shows only in its first words. So, when standard
// input is no terminal, standard output is held from the start: the held text
// goes out unchanged and in order as soon as anything else arrives (or nothing
// arrives for a while, or the program ends), and is dropped when the dialogue
// turns out to be protocol 2 or UCI.
void HoldStartupOutput();
bool StartupOutputHeld();
void ReleaseStartupOutput();
void DropStartupOutput();
// Milliseconds of silence on the input after which held text goes out.
constexpr int STARTUP_HOLD_MILLISECONDS = 500;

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
