// The network's commands: "eval" (the static values of the current position)
// and "evalfile" (which network the program evaluates with), and their report
// of a network file, which the UCI option EvalFile shares.
#pragma once

// The name that stands for the network built into the program.
constexpr const char* BUILTIN_NETWORK_NAME = "<builtin>";

// Loads the network file name (BUILTIN_NETWORK_NAME: goes back to the built-in
// network) and writes one line saying what happened into text. True when the
// network named is in use.
bool ChooseNetwork(const char* name, char* text, int size);

// Prints the network's value of the current position for the side to move and
// then the evaluation's term listing ("score").
void PrintStaticValues();

int CommandEval(const char* word);
int CommandEvalfile(const char* word);
