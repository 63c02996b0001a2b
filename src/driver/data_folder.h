// The folder the installed program keeps its book and tablebases in: the data
// folder it was built for (<prefix>/share/marlix), or the same folder beside
// the installed program when it was installed under another prefix. The book
// and the tablebases are looked for on the command line first (bookpath=,
// tbpath=), then in the current folder, then there.
#pragma once

#include <string>

// The installed data folder that holds file (a name in it), or "" when none does.
std::string DataFolderHolding(const char* file);
// Sets book_directory and tablebase_directory to the data folder where the
// command line named none and the current folder holds no book (no tablebase
// file) while the data folder does.
void UseDataFolderWhereNeeded();
