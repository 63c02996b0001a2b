// Closing everything the program keeps open, for its normal and signalled ends.
#pragma once

// Closes the game record, the log and the autoplayer port where open.
void CloseProgramFiles();
