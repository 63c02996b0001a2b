// Reading a memory size typed for the hash tables.
#pragma once

#include <cstdint>

// Bytes in a text such as "65536", "96K", "3M" or "2G": a whole number, then at
// most one of the suffixes K, M, G and T (either case, for 2^10, 2^20, 2^30 and
// 2^40, a trailing B allowed as in "3mb"). Sizes beyond MAX_MEMORY_SIZE saturate.
// False for any other text (no number, a sign, a fraction, an exponent, another
// suffix), leaving bytes untouched.
bool ReadMemorySize(const char* text, uint64_t* bytes);

constexpr uint64_t MAX_MEMORY_SIZE = 1ULL << 50;
