/*
 * Stores search results in two hash tables, one for each side to move, and finds them again by
 * position key. A key selects a bucket with one depth-preferred entry and two always-replace
 * entries, of which the key uses one. Values and bounds from the search go in through Replace,
 * look-ups go through FindEntry, and both reach the shared memory by Load and Keep. While
 * trans_table_entries is 0 the probes miss and the stores do nothing. Resizing, wiping and soft
 * clearing walk the whole table and must not overlap a search.
 */
#include "search/transposition.h"

#include <algorithm>

#include "eval/pawns.h"
#include "eval/search_services.h"
#include "platform/little_endian.h"
#include "platform/memory.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "search/search_state.h"

TransBucket* trans_buckets[2] = {nullptr, nullptr};
uint32_t trans_table_entries = 0;
uint64_t trans_index_multiplier = 0;
int table_age = 0;

namespace {

// Replace takes a nonzero age other than table_age as out of date, so an empty depth slot yields
// to a new entry of whatever depth.
constexpr int kEmptyAge = 7;

const TransEntry kEmptyEntry{PackWord1(0, 0, 0, kEmptyAge), 0};

// An entry as it is kept (its second word XORed with its first) and as it is
// used. Every thread reads and writes the words one at a time, without a lock.
inline TransEntry Load(const TransEntry& kept) {
  const uint64_t word1 = __atomic_load_n(&kept.word1, __ATOMIC_RELAXED);
  const uint64_t word2 = __atomic_load_n(&kept.word2, __ATOMIC_RELAXED);
  // If another thread writes between the two loads, the words belong to different entries and the
  // XOR yields a garbled key, which EntryMatches then almost surely rejects.
  return TransEntry{word1, word2 ^ word1};
}
inline void Keep(TransEntry& kept, const TransEntry& entry) {
  __atomic_store_n(&kept.word1, entry.word1, __ATOMIC_RELAXED);
  __atomic_store_n(&kept.word2, entry.word2 ^ entry.word1, __ATOMIC_RELAXED);
}

// Clearing bits 21-60 drops the value field (MATE + 0 is written back), the
// always-zero bits and the bound type.
TransEntry SoftCleared(TransEntry e) {
  constexpr uint64_t kScoreBits = ((1ULL << 40) - 1) << 21;
  // The move, below these bits, and the age, above them, survive, as do the key and depth in the
  // second word.
  e.word1 = (e.word1 & ~kScoreBits) | (static_cast<uint64_t>(MATE) << 21);
  return e;
}

bool IsMateScore(int value) { return value >= MATE_BOUND || value <= -MATE_BOUND; }

// The 19-bit field holds value + MATE for values -MATE .. MATE - 1; the window
// bounds one beyond MATE are stored as the nearest value the field can hold,
// which keeps every bound true.
int ValueField(int value) {
  if (value < -MATE) value = -MATE;
  if (value > MATE - 1) value = MATE - 1;
  return value + MATE;
}

// The bucket of key for side and the always-replace entry of it that key takes.
struct Slots {
  TransEntry& depth;
  TransEntry& always;
};
// Needs an allocated table. The references point into memory that other threads write, so read and
// write them only through Load and Keep.
inline Slots SlotsOf(Side side, uint64_t key) {
  const TransIndex index = IndexOf(key);
  TransBucket& bucket = trans_buckets[side][index.bucket];
  return Slots{bucket.depth, bucket.always[index.second ? 1 : 0]};
}

// The entry that holds key, depth slot first; false when neither does.
bool FindEntry(Side side, uint64_t key, TransEntry* found) {
  const Slots slots = SlotsOf(side, key);
  // The copy that is tested is the copy returned; loading the slot again after the match could
  // fetch another thread's entry.
  const TransEntry depth = Load(slots.depth);
  if (EntryMatches(depth, key)) {
    *found = depth;
    return true;
  }
  const TransEntry always = Load(slots.always);
  if (!EntryMatches(always, key)) return false;
  *found = always;
  return true;
}

// Mate scores are stored as distances from the stored node and read back as
// distances from the root.
int MateToTable(int value, int ply) {
  if (!IsMateScore(value)) return value;
  return value > 0 ? value + (ply - 1) : value - (ply - 1);
}
int MateFromTable(int value, int ply) {
  if (!IsMateScore(value)) return value;
  return value > 0 ? value - (ply - 1) : value + (ply - 1);
}

void Replace(Side side, uint64_t key, const TransEntry& entry, int depth) {
  const Slots slots = SlotsOf(side, key);
  const TransEntry d = Load(slots.depth);
  const int age = EntryAge(d);
  // Age 0 marks learned positions too: they never count as out of date and give way only to an
  // equal or greater depth. With table_age 3, an entry of age 2 and depth 600 yields to a new one
  // of depth 180; at age 3 it stays and the new one takes the always slot.
  if ((age != 0 && age != table_age) || depth >= EntryDepth(d)) {
    Keep(slots.always, d);
    Keep(slots.depth, entry);
  } else {
    Keep(slots.always, entry);
  }
}

void FreeTables() {
  // Both sides' buckets are one allocation, owned by the Black pointer.
  FreeLargeTable(trans_buckets[0]);
  trans_buckets[0] = nullptr;
  trans_buckets[1] = nullptr;
  trans_table_entries = 0;
  trans_index_multiplier = 0;
}

// Applies change to every entry of the tables; no search runs meanwhile.
template <typename Change>
void EveryBucket(Change change) {
  for (Side side = 0; side < 2; side++) {
    TransBucket* const buckets = trans_buckets[side];
    for (uint32_t i = 0; i < trans_table_entries; i++) change(buckets[i]);
  }
}

}  // namespace

// The stored move is handed back on every match, even when the result is PROBE_MISS, so the caller
// can still try it first. alpha changes only on PROBE_EXACT.
int TransProbe(uint64_t key, int ply, int depth, Side side, int* alpha, int beta, Move* move) {
  *move = 0;
  if (trans_table_entries == 0) return PROBE_MISS;
  TransEntry entry;
  if (!FindEntry(side, key, &entry)) return PROBE_MISS;
  *move = EntryMove(entry);
  int value = EntryValueField(entry) - MATE;
  const int type = EntryType(entry);
  const int stored_depth = EntryDepth(entry);
  int result = PROBE_MISS;
  // A somewhat shallower result still counts here: for depth 600, a stored depth of 420 is enough.
  // The value is compared as stored, without the mate conversion.
  if ((type == BOUND_UPPER || type == BOUND_EXACT) && value < beta && stored_depth >= depth - 180)
    result = PROBE_NULL_FUTILE;
  if (stored_depth < depth) return result;
  switch (type) {
    case BOUND_EXACT: *alpha = MateFromTable(value, ply); return PROBE_EXACT;
    // Bounds are compared unconverted because TransStore and TransStoreLower store them without
    // adjusting mate scores to the ply.
    case BOUND_UPPER: return value <= *alpha ? PROBE_FAIL_LOW : result;
    case BOUND_LOWER: return value >= beta ? PROBE_FAIL_HIGH : result;
    default: return result;
  }
}

void TransStore(uint64_t key, int ply, int depth, Side side, int value, int alpha0, Move line_move) {
  if (trans_table_entries == 0) return;
  int type = BOUND_UPPER;
  Move move = 0;
  // A value that did not beat alpha0 is only an upper bound and has no move to keep. Fail-highs
  // come in through TransStoreLower instead.
  if (value > alpha0) {
    type = BOUND_EXACT;
    value = MateToTable(value, ply);
    move = line_move;
  }
  const TransEntry entry{PackWord1(move, ValueField(value), type, table_age), PackWord2(key, depth)};
  Replace(side, key, entry, depth);
}

void TransStoreLower(uint64_t key, int depth, Side side, int beta, Move move) {
  if (trans_table_entries == 0) return;
  const TransEntry entry{PackWord1(move, ValueField(beta), BOUND_LOWER, table_age), PackWord2(key, depth)};
  Replace(side, key, entry, depth);
}

bool TransFind(uint64_t key, int ply, Side side, TableHit* hit) {
  if (trans_table_entries == 0) return false;
  TransEntry entry;
  if (!FindEntry(side, key, &entry)) return false;
  const int value = MateFromTable(EntryValueField(entry) - MATE, ply);
  *hit = TableHit{EntryMove(entry), value, EntryType(entry), EntryDepth(entry)};
  return true;
}

// Mate scores are converted for every bound type, and TransFind converts them back for every type.
// TransProbe does so for exact values only, so bounds written here are meant for TransFind.
void TransStoreBound(uint64_t key, int ply, int depth, Side side, int value, int bound, Move move) {
  if (trans_table_entries == 0) return;
  const TransEntry entry{PackWord1(move, ValueField(MateToTable(value, ply)), bound, table_age),
                         PackWord2(key, depth)};
  Replace(side, key, entry, depth);
}

void TransStoreMoveOnly(uint64_t key, Side side, Move move) {
  if (trans_table_entries == 0) return;
  // Bypasses Replace, so the depth slot is left alone. With BOUND_NONE and depth 0 the entry
  // yields a move but no cutoff.
  Keep(SlotsOf(side, key).always, TransEntry{PackWord1(move, MATE, BOUND_NONE, table_age), PackWord2(key, 0)});
}

void TransStoreLearned(uint64_t data, uint64_t key) {
  if (trans_table_entries == 0) return;
  // Bit 63 of data is the side, bits 43 to 61 the value with MATE already added, and bits 0 to 15
  // the depth. The entry overwrites the depth slot whatever it held.
  const int side = (data >> 63) ? 1 : 0;
  const int value_field = static_cast<int>((data >> 43) & 0x7ffff);
  const int depth = static_cast<int>(data & 0xffff);
  Keep(SlotsOf(side, key).depth, TransEntry{PackWord1(0, value_field, BOUND_EXACT, 0), PackWord2(key, depth)});
}

int LoadLearnedPositions(FILE* file) {
  if (!file || std::fseek(file, 0, SEEK_SET) != 0) return 0;
  unsigned char count_bytes[4];
  if (std::fread(count_bytes, 1, 4, file) != 4) return 0;
  const uint32_t count = GetLittle32(count_bytes);
  // Records start at byte 8, each a data word followed by its key. A file shorter than its count
  // ends the loop early, and the records read so far stay loaded.
  if (std::fseek(file, 8, SEEK_SET) != 0) return 0;
  int loaded = 0;
  for (uint32_t i = 0; i < count; i++) {
    unsigned char record[16];
    if (std::fread(record, 1, 16, file) != 16) break;
    TransStoreLearned(GetLittle64(record), GetLittle64(record + 8));
    loaded++;
  }
  return loaded;
}

Move TransLookupMove(uint64_t key, Side side) {
  if (trans_table_entries == 0) return 0;
  TransEntry entry;
  return FindEntry(side, key, &entry) ? EntryMove(entry) : 0;
}

// i is passed through IndexOf like a key and is not a bucket number. Both functions need an
// allocated table.
TransEntry TransDepthEntry(Side side, uint64_t i) { return Load(SlotsOf(side, i).depth); }
TransEntry TransAlwaysEntry(Side side, uint64_t i) { return Load(SlotsOf(side, i).always); }

int TableUsedPermille(Side side) {
  if (trans_table_entries == 0) return 0;
  // The first buckets serve as the sample, and only their depth slots are looked at: 125 current
  // entries among 500 buckets give 250.
  const uint32_t sample = std::min<uint32_t>(1000, trans_table_entries);
  int used = 0;
  for (uint32_t i = 0; i < sample; i++) {
    const TransEntry e = Load(trans_buckets[side][i].depth);
    used += (e.word1 || e.word2) && EntryAge(e) == table_age;
  }
  return static_cast<int>(used * 1000 / sample);
}

void WipeHashTables() {
  EveryBucket([](TransBucket& b) {
    Keep(b.depth, kEmptyEntry);
    Keep(b.always[0], kEmptyEntry);
    Keep(b.always[1], kEmptyEntry);
  });
  table_age = 0;
  ClearPawnHashTable();
}

// Keeps the moves for ordering while forgetting the values; table_age and the pawn table stay as
// they are. Changing the first word alters the XOR, so each entry is decoded and kept again.
void SoftClearHashTables() {
  EveryBucket([](TransBucket& b) {
    Keep(b.depth, SoftCleared(Load(b.depth)));
    Keep(b.always[0], SoftCleared(Load(b.always[0])));
    Keep(b.always[1], SoftCleared(Load(b.always[1])));
  });
}

int SetTransTableEntries(uint32_t n) {
  // The old table goes first, so the two never occupy memory together. If the new one cannot be
  // had, 0 is returned and there is no table at all.
  FreeTables();
  if (n == 0) return 1;
  // The index takes 2^64 / N, which one entry would overflow: the least table has two.
  n = std::max<uint32_t>(n, 2);
  const uint64_t bytes = 2 * sizeof(TransBucket) * static_cast<uint64_t>(n);
  if (!FitsInMemory(bytes)) return 0;
  auto* buckets = static_cast<TransBucket*>(AllocateLargeTable(bytes, 64));
  if (!buckets) return 0;
  trans_buckets[0] = buckets;
  trans_buckets[1] = buckets + n;
  trans_table_entries = n;
  // This is 2^64 / n, rounded up when n is not a power of two: n = 2^20 gives 2^44.
  trans_index_multiplier = UINT64_MAX / n + 1;
  // Empty depth-preferred entries carry age 7; a new always-replace table is all zero.
  EveryBucket([](TransBucket& b) {
    Keep(b.depth, kEmptyEntry);
    Keep(b.always[0], TransEntry{0, 0});
    Keep(b.always[1], TransEntry{0, 0});
  });
  return 1;
}

uint32_t TransEntriesWithin(uint64_t bytes) {
  return static_cast<uint32_t>(std::min<uint64_t>(bytes / TRANS_BYTES_PER_ENTRY, UINT32_MAX));
}

void ResizeHashTables(uint64_t bytes) {
  if (bytes < 65536) {
    LogProblem("ERROR.  Minimum hash table size is 64K bytes.\n");
    return;
  }
  uint32_t n = 0;
  // Takes the largest power of two that fits, up to 2^31: room for 100000 entries gives 65536.
  for (int k = 1; k <= 31; k++) {
    if ((1ULL << k) <= bytes / TRANS_BYTES_PER_ENTRY) n = 1u << k;
  }
  if (!SetTransTableEntries(n)) LogProblem("malloc() failed, not enough memory.\n");
  // Reports what was really allocated, which can be less than bytes, and 0K after a failed
  // allocation.
  const uint64_t total = TRANS_BYTES_PER_ENTRY * trans_table_entries;
  if (total >= 1048576 && total % 1048576 == 0)
    LogPrint(0, "hash table memory = %dM bytes.\n", static_cast<int>(total / 1048576));
  else if (total >= 1048576)
    LogPrint(0, "hash table memory = %.1fM bytes.\n", static_cast<double>(total) / 1048576.0);
  else LogPrint(0, "hash table memory = %dK bytes.\n", static_cast<int>(total / 1024));
}
