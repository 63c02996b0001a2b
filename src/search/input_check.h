// The one place the search looks at its input and at the signals while it runs.
#pragma once

// Called at every time check of the first worker's interior search with the
// current ply: acts on signals that arrived and, when input is waiting, reads and
// handles it. What it decides reaches the search through the functions of
// search/control.h. Defined by the driver, which owns the command input.
void PollSearchInput(int ply);
