#include "platform/memory.h"

#include <unistd.h>

bool FitsInMemory(uint64_t bytes) {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return true;  // unknown: the allocation decides
  return bytes <= static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}
