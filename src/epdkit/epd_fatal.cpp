/*
 * Reports an internal error, flushes pending standard output and ends the program.
 */
#include "epdkit/epd_fatal.h"

#include <cstdio>
#include <cstdlib>

void EPDFatal(const char* message) {
  std::fprintf(stderr, "EPD Fatal error: %s.\n", message);
  std::fflush(stdout);
  std::exit(1);
}
