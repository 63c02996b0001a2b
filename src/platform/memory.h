// How much memory the large tables (transposition and pawn hash tables) may ask for.
#pragma once

#include <cstdint>

// False when bytes exceed the machine's physical memory. The system would grant
// such a request and then end the program when the table is first cleared, so
// the table owners treat it as a failed allocation.
bool FitsInMemory(uint64_t bytes);
