// The toolkit's one way out: an internal inconsistency ends the program.
#pragma once

// Prints "EPD Fatal error: <message>." on standard error and exits with status 1.
[[noreturn]] void EPDFatal(const char* message);
