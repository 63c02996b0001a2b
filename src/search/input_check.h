// The one place the search looks at its input while it runs.
#pragma once

// Called at every time check of the interior search with the current ply. Reading
// commands during a search is not wired in yet: this reports no input and the
// search goes on; the input routines of the driver will be called from here.
inline int PollSearchInput(int /*ply*/) { return 0; }
