// The monotonic millisecond clock.
#pragma once

#include <cstdint>

// Milliseconds from an arbitrary fixed point; never goes backwards.
int64_t TickMilliseconds();
