// Closing everything the program keeps open, for its normal and signalled ends.
#pragma once

// Closes the game record, the log and the autoplayer port where open.
void CloseProgramFiles();
// True when something written to standard output did not arrive (a full device,
// a closed pipe); flushes it first.
bool StandardOutputFailed();
// When standard output has failed, nobody hears the program any more: it ends
// as "end" does, its files closed, with exit status 1.
void EndIfStandardOutputFailed();
