// The usage text of "marlix --help".
#pragma once

// Prints how to start the program: the command-line words, the commands and the
// two front-end protocols.
void PrintUsage();
