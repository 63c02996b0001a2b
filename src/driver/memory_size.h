// Reading a memory size typed for the hash tables.
#pragma once

#include <cstdint>

// Bytes in a text such as "65536", "96K" or "3M": the leading number, times 1024
// when the text holds 'K' or 'k', times 1048576 when it holds 'M' or 'm'. A text
// without a leading number, or a negative one, gives 0; huge values saturate at
// MAX_MEMORY_SIZE.
uint64_t ReadMemorySize(const char* text);

constexpr uint64_t MAX_MEMORY_SIZE = 1ULL << 50;
