// Start and end of the toolkit as a whole.
#pragma once

// Builds the toolkit's tables (the tablebase class table among them).
void EPDInit();
// Releases every game record still allocated. Tablebase files are opened per
// probe, so none stays open.
void EPDTerm();
