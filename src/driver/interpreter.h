// The command interpreter: recognising a token as a command, gathering the
// command's arguments and running it.
#pragma once

#include <cstddef>
#include <string>

// Results of ExecuteCommand.
constexpr int NOT_A_COMMAND = 0;
constexpr int COMMAND_DONE = 1;
constexpr int COMMAND_REFUSED = 2;  // not legal while a search runs

// Size of every argument and token buffer of the interpreter: room for the
// longest path the system takes. A longer word is refused, never cut.
constexpr size_t ARGUMENT_SIZE = 4097;

// Once set (after start-up), tokens are offered to the EPD commands first.
extern int epd_hook_enabled;

// Runs token as a command: NOT_A_COMMAND, COMMAND_DONE (also after an error
// message) or COMMAND_REFUSED.
int ExecuteCommand(const char* token);
// Runs a command built with printf formatting, as the commands that call others do.
int ExecuteCommandFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when word equals name, or is a non-empty beginning of it.
bool MatchCommand(const char* name, const char* word);

// The next argument of the running command: the text after its '/', once; else
// the text after its '=', once; else the next token of command_source. Returns 0
// (and an empty destination) at the end of the input.
int NextArgument(char* destination, size_t size);
// Reads one character from command_source and, only when it is a blank, the
// token that follows it on the same line. Returns 0 when no argument was taken.
int PeekArgument(char* destination, size_t size);
// An optional argument: the command's inline part when it has one, else peeked.
int OptionalArgument(char* destination, size_t size);
// True when the running command was written with an inline ('=' or '/') part.
bool HasInlineArgument();
// Splits arguments into fields on blanks, ';' and '/'. With first set it starts
// on buffer (after NextArgument filled it); later calls continue, reading the
// next token into buffer when it is used up. Returns the field.
const char* NextField(int first, char* buffer, size_t size);
// The leading number of text, as atoi reads it (0 when there is none), held
// within -100000000..100000000: beyond any count, depth, node number or rating
// the commands take, and small enough that their arithmetic cannot overflow.
int ClampedNumber(const char* text);
// The next argument (NextArgument) read by ClampedNumber.
int NumberArgument();
// The rest of the current input line (end of line removed); the inline parts
// of the command, when it had them, come first.
void RestOfLine(char* destination, size_t size);
// The rest of the current input line, of any length, with the blanks at either
// end removed; the command's inline part, when it had one, comes first. For
// arguments such as file names that no buffer may cut.
std::string LineArgument();
