#include "driver/table_memory.h"

#include <algorithm>

#include "eval/pawns.h"
#include "search/transposition.h"

namespace {

// Each N of the transposition tables is one bucket (a depth-preferred entry and
// two always-replace entries) for each side to move.
constexpr uint64_t kBytesPerTableUnit = 2 * sizeof(TransBucket);

}  // namespace

bool FitTablesWithin(uint64_t bytes) {
  const uint64_t pawn_bytes = std::max<uint64_t>(bytes / 16, sizeof(PawnHashEntry));
  if (!ResizePawnHashTable(static_cast<size_t>(pawn_bytes))) return false;
  const uint64_t left = bytes - std::min(bytes, static_cast<uint64_t>(pawn_hash.count * sizeof(PawnHashEntry)));
  uint32_t n = 0;
  for (int k = 1; k <= 31; k++) {
    if ((1ULL << k) <= left / kBytesPerTableUnit) n = 1u << k;
  }
  return SetTransTableEntries(n) != 0;
}

uint64_t TableBytes() {
  return kBytesPerTableUnit * trans_table_entries + pawn_hash.count * sizeof(PawnHashEntry);
}
