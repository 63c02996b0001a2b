// The one place the search looks at its input and at the signals while it runs.
#pragma once

// Called at every time check of the interior search with the current ply: acts
// on signals that arrived and, when input is waiting, reads and handles it. It
// may set search_aborted and time_stop. Defined by the driver, which owns the
// command input.
void PollSearchInput(int ply);
