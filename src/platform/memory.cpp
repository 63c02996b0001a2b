#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

bool FitsInMemory(uint64_t bytes) {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return true;  // unknown: the allocation decides
  return bytes <= static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

namespace {

constexpr uint64_t kHugePage = 2 * 1024 * 1024;

}  // namespace

void* AllocateLargeTable(uint64_t bytes, uint64_t alignment) {
  if (bytes == 0) return nullptr;
  const bool huge = bytes >= kHugePage;
  if (huge && alignment < kHugePage) alignment = kHugePage;
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const uint64_t rounded = (bytes + alignment - 1) & ~(alignment - 1);
  if (rounded < bytes) return nullptr;
  void* table = std::aligned_alloc(alignment, rounded);
  // Huge pages are a hint: a system without them still gives ordinary pages.
  if (table && huge) madvise(table, rounded, MADV_HUGEPAGE);
  return table;
}

void FreeLargeTable(void* table) { std::free(table); }
