/*
 * Divides one memory budget between the pawn hash table, sized first, and the transposition
 * tables, which get what its actual size leaves.
 */
#include "driver/table_memory.h"

#include <algorithm>
#include <cstdio>

#include "eval/pawns.h"
#include "search/transposition.h"

bool FitTablesWithin(uint64_t bytes) {
  const uint64_t pawn_bytes = std::max<uint64_t>(bytes / 16, sizeof(PawnHashEntry));
  if (!ResizePawnHashTable(static_cast<size_t>(pawn_bytes))) return false;
  // The min keeps this unsigned subtraction from wrapping when the pawn table exceeds bytes; left
  // is then 0.
  const uint64_t left = bytes - std::min(bytes, static_cast<uint64_t>(pawn_hash.count * sizeof(PawnHashEntry)));
  return SetTransTableEntries(TransEntriesWithin(left)) != 0;
}

uint64_t TableBytes() {
  return TRANS_BYTES_PER_ENTRY * trans_table_entries + pawn_hash.count * sizeof(PawnHashEntry);
}

const char* TableMegabytesText() {
  static char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(TableBytes()) / 1048576.0);
  return text;
}
