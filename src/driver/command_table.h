// The table of commands in dispatch order and the dispatcher over it.
#pragma once

// Finds the first command of the table that accepts word and runs it; then the
// words an xboard front end sends that the table lacks. Returns the result of
// ExecuteCommand.
int DispatchCommand(const char* word);

// The name of the table row that word selects (its first name), or nullptr.
const char* ResolveCommand(const char* word);
