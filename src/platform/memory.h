// How much memory the large tables (transposition and pawn hash tables) may ask for.
#pragma once

#include <cstdint>

// False when bytes exceed the machine's physical memory. The system would grant
// such a request and then end the program when the table is first cleared, so
// the table owners treat it as a failed allocation.
bool FitsInMemory(uint64_t bytes);

// A large table aligned to at least alignment bytes (a power of two). Tables of
// 2 MB and more are aligned to 2 MB and offered to the system as huge pages, which
// spares random probes most of their address-translation misses. Null on failure;
// FreeLargeTable gives the memory back (null is allowed).
void* AllocateLargeTable(uint64_t bytes, uint64_t alignment);
void FreeLargeTable(void* table);
