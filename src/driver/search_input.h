// Input that arrives while a search runs: read without waiting, acted on at
// once, refused, or left for the main loop or the analysis loop to take over.
#pragma once

#include <cstddef>

#include "driver/interpreter.h"

// The token the main loop works on. A token that stopped a search is left here.
extern char input_buffer[ARGUMENT_SIZE];
// input_buffer holds a token read during a search that the next reader takes.
extern int pending_input;

// Reads what has arrived and acts on it; ply is the ply the search is at. Its
// effects: search_aborted, time_stop, the ponder hit (predicted_move_made,
// think_active, a new search start time) and pending_input.
void HandleSearchInput(int ply);

// Moves a token left by a search into destination; false when there is none.
bool TakePendingInput(char* destination, size_t size);
