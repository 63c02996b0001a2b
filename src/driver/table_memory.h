// Sizing the transposition and pawn hash tables together within a budget of
// memory, as the front ends ask for it ("memory N", the UCI "Hash" option).
#pragma once

#include <cstdint>

// Sizes both tables to the largest sizes the sizing rules allow whose sum stays
// within bytes (the pawn table takes about a sixteenth) and empties them. False
// when an allocation failed (the tables are then of size zero).
bool FitTablesWithin(uint64_t bytes);
// Bytes both tables take now.
uint64_t TableBytes();
// "N.N MB": the megabytes of TableBytes, for a front end's report (its own buffer).
const char* TableMegabytesText();
