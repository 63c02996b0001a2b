// The transposition table: per side to move a depth-preferred table of N entries
// and an always-replace table of 2N entries, each entry two 64-bit words, 96 bytes
// per N in all. Every search thread probes and stores without a lock: an entry's
// second word is kept XORed with its first, so that an entry torn by two stores
// at once no longer matches its key and reads as a miss.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/types.h"

// Word 1: move bits 0-20, value + MATE bits 21-39, bound type bits 59-60, age 61-63.
// Word 2: bits 16-63 of hash_key in bits 0-47, stored depth in bits 48-63.
struct TransEntry {
  uint64_t word1;
  uint64_t word2;
};
static_assert(sizeof(TransEntry) == 16);

// Bound types of an entry.
constexpr int BOUND_NONE = 0;  // move only
constexpr int BOUND_UPPER = 1;
constexpr int BOUND_LOWER = 2;
constexpr int BOUND_EXACT = 3;

// Outcomes of TransProbe.
constexpr int PROBE_MISS = 0;
constexpr int PROBE_FAIL_LOW = 1;
constexpr int PROBE_FAIL_HIGH = 2;
constexpr int PROBE_EXACT = 3;
constexpr int PROBE_NULL_FUTILE = 4;

constexpr uint32_t DEFAULT_TRANS_TABLE_ENTRIES = 8192;
// What one N costs: one bucket for each side to move.
constexpr uint64_t TRANS_BYTES_PER_ENTRY = 96;

// The depth-preferred entry of index i shares a bucket with the two always-replace
// entries that index can take, i and i + N: with k the key's low 32 bits, i is k
// mod N and the always-replace entry is i + N when (k / N) is odd (for N a power
// of two, k AND N - 1 and k AND 2N - 1). A bucket spans at most two cache lines.
struct TransBucket {
  TransEntry depth;
  TransEntry always[2];  // always-replace index i, then i + N
};
static_assert(sizeof(TransBucket) == 48);

// N buckets per side to move, indexed [side to move]; null while the tables are disabled.
extern TransBucket* trans_buckets[2];
extern uint32_t trans_table_entries;  // N, 0 = no tables
extern int table_age;                 // 1..7 advanced by each search; 0 after a wipe

// The bucket of a key's low 32 bits, and whether its always-replace entry is the
// second: k mod N and (k / N) odd, by multiplications.
struct TransIndex {
  uint32_t bucket;
  bool second;
};
extern uint64_t trans_index_multiplier;  // 2^64 / N rounded up
inline TransIndex IndexOf(uint64_t key) {
  const uint32_t k = static_cast<uint32_t>(key);
  const uint64_t low = trans_index_multiplier * k;
  const auto bucket = static_cast<uint32_t>((static_cast<unsigned __int128>(low) * trans_table_entries) >> 64);
  const auto quotient =
      static_cast<uint64_t>((static_cast<unsigned __int128>(trans_index_multiplier) * k) >> 64);
  return TransIndex{bucket, (quotient & 1) != 0};
}

// Entry i of the side's depth-preferred table (i < N) and always-replace table (i < 2N),
// as stored entries read back.
TransEntry TransDepthEntry(Side side, uint64_t i);
TransEntry TransAlwaysEntry(Side side, uint64_t i);

// Starts loading the bucket a probe of key for side will read; called right after
// a move is made, so that the memory access overlaps the work before the child's probe.
inline void TransPrefetch(Side side, uint64_t key) {
  if (trans_table_entries == 0) return;
  const char* bucket = reinterpret_cast<const char*>(&trans_buckets[side][IndexOf(key).bucket]);
  __builtin_prefetch(bucket);
  __builtin_prefetch(bucket + sizeof(TransBucket) - 1);
}

// Packing and unpacking of the fields.
inline uint64_t PackWord1(Move move, int value_field, int type, int age) {
  return (static_cast<uint64_t>(move) & 0x1fffff) | (static_cast<uint64_t>(value_field & 0x7ffff) << 21) |
         (static_cast<uint64_t>(type & 3) << 59) | (static_cast<uint64_t>(age & 7) << 61);
}
inline uint64_t PackWord2(uint64_t key, int depth) {
  return (key >> 16) | (static_cast<uint64_t>(depth & 0xffff) << 48);
}
inline Move EntryMove(const TransEntry& e) { return static_cast<Move>(e.word1 & 0x1fffff); }
inline int EntryValueField(const TransEntry& e) { return static_cast<int>((e.word1 >> 21) & 0x7ffff); }
inline int EntryType(const TransEntry& e) { return static_cast<int>((e.word1 >> 59) & 3); }
inline int EntryAge(const TransEntry& e) { return static_cast<int>(e.word1 >> 61); }
inline int EntryDepth(const TransEntry& e) { return static_cast<int>(e.word2 >> 48); }
inline bool EntryMatches(const TransEntry& e, uint64_t key) {
  return (e.word2 & 0xffffffffffffULL) == (key >> 16);
}

// Looks the position of key up for side at ply; writes the stored move into *move
// (0 on a miss) and, for an exact hit, the score into alpha. Returns one of the
// PROBE_ outcomes.
int TransProbe(uint64_t key, int ply, int depth, Side side, int* alpha, int beta, Move* move);
// Result of a finished node: exact when value > alpha0 (with the line's move at
// the node, 0 when the line does not reach it), else an upper bound.
void TransStore(uint64_t key, int ply, int depth, Side side, int value, int alpha0, Move line_move);
// A fail high at beta with move (0 after a null-move cut-off).
void TransStoreLower(uint64_t key, int depth, Side side, int beta, Move move);
// The entry of the current position for side, as the modern search reads it:
// mate scores of every bound are kept relative to the node that stored them.
struct TableHit {
  Move move;
  int value;
  int bound;
  int depth;  // 1/60 ply
};
// Fills hit from the first matching table; false on a miss.
bool TransFind(uint64_t key, int ply, Side side, TableHit* hit);
// Stores a value with its bound type and best move (0 for none).
void TransStoreBound(uint64_t key, int ply, int depth, Side side, int value, int bound, Move move);
// A move remembered without a score, in the always-replace table only.
void TransStoreMoveOnly(uint64_t key, Side side, Move move);
// A learned position: the 64-bit data word and key of one position-learning record.
void TransStoreLearned(uint64_t data, uint64_t key);
// Loads the learned positions of a position-learning file: the record count in
// the 4 bytes at offset 0, then that many 16-byte records from offset 8. Returns
// the number of records stored; a short or unreadable file stops the loading.
int LoadLearnedPositions(FILE* file);
// The move stored for the position of key and side, 0 when none.
Move TransLookupMove(uint64_t key, Side side);

// Permille of the first thousand depth-preferred entries of side's table that
// the current search (table_age) has written: how full the table is.
int TableUsedPermille(Side side);

// Empties every entry, sets table_age to 0 and zeroes the pawn hash table.
void WipeHashTables();
// Keeps moves, ages, keys and depths but drops every value and bound, so the
// stored moves still order the search while no stored score can cut it off.
void SoftClearHashTables();
// Allocates n entries per depth table (at least 2, or 0 to disable) and empties
// them; on failure frees everything, leaves N = 0 and returns 0.
int SetTransTableEntries(uint32_t n);
// The N that fills bytes (96 bytes each), as large as the index allows.
uint32_t TransEntriesWithin(uint64_t bytes);
// The "hash" command: sizes the tables to the largest power of two of N that
// fits in bytes and reports the memory taken.
void ResizeHashTables(uint64_t bytes);
