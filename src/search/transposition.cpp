#include "search/transposition.h"

#include "board/position.h"
#include "eval/pawns.h"
#include "eval/search_services.h"
#include "platform/little_endian.h"
#include "platform/memory.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "search/search_state.h"

TransBucket* trans_buckets[2] = {nullptr, nullptr};
uint32_t trans_table_entries = 0;
int table_age = 0;

namespace {

constexpr int kEmptyAge = 7;

uint32_t bucket_mask = 0;

// Every wipe and soft clear advances clear_count; the two others remember the
// count of the latest of each kind. A bucket marked with clear_count is current.
uint64_t clear_count = 0;
uint64_t last_wipe = 0;
uint64_t last_soft_clear = 0;

const TransEntry kEmptyEntry{PackWord1(0, 0, 0, kEmptyAge), 0};

// Clearing bits 21-60 drops the value field (MATE + 0 is written back), the
// always-zero bits and the bound type.
void SoftClearEntry(TransEntry& e) {
  constexpr uint64_t kScoreBits = ((1ULL << 40) - 1) << 21;
  e.word1 = (e.word1 & ~kScoreBits) | (static_cast<uint64_t>(MATE) << 21);
}

// Applies the clears the bucket has not seen. Only the latest wipe matters, and of
// the soft clears only one after both that wipe and the bucket's mark: a soft clear
// of a soft-cleared entry changes nothing.
[[gnu::noinline]] void CatchUp(TransBucket& b) {
  uint64_t mark = b.clear_mark;
  if (mark < last_wipe) {
    b.depth = kEmptyEntry;
    b.always[0] = kEmptyEntry;
    b.always[1] = kEmptyEntry;
    mark = last_wipe;
  }
  if (mark < last_soft_clear) {
    SoftClearEntry(b.depth);
    SoftClearEntry(b.always[0]);
    SoftClearEntry(b.always[1]);
  }
  b.clear_mark = clear_count;
}

TransBucket& Current(TransBucket& b) {
  if (b.clear_mark != clear_count) [[unlikely]]
    CatchUp(b);
  return b;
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

TransBucket& BucketOf(Side side, uint64_t key) {
  return Current(trans_buckets[side][static_cast<uint32_t>(key) & bucket_mask]);
}
// The always-replace slot is indexed by one key bit more than the depth slot.
TransEntry& AlwaysOf(TransBucket& bucket, uint64_t key) {
  return bucket.always[(static_cast<uint32_t>(key) & trans_table_entries) ? 1 : 0];
}

// The entry of the bucket that holds key, depth slot first; nullptr when neither does.
const TransEntry* FindEntry(Side side, uint64_t key) {
  TransBucket& bucket = BucketOf(side, key);
  if (EntryMatches(bucket.depth, key)) return &bucket.depth;
  const TransEntry& always = AlwaysOf(bucket, key);
  return EntryMatches(always, key) ? &always : nullptr;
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
  TransBucket& bucket = BucketOf(side, key);
  TransEntry& d = bucket.depth;
  TransEntry& a = AlwaysOf(bucket, key);
  const int age = EntryAge(d);
  if ((age != 0 && age != table_age) || depth >= EntryDepth(d)) {
    a = d;
    d = entry;
  } else {
    a = entry;
  }
}

void FreeTables() {
  // Both sides' buckets are one allocation, owned by the White pointer.
  FreeLargeTable(trans_buckets[0]);
  trans_buckets[0] = nullptr;
  trans_buckets[1] = nullptr;
  trans_table_entries = 0;
  bucket_mask = 0;
}

// Empty entries carry age 7; a freshly allocated always-replace table is all zero.
void EmptyNewTables() {
  const TransBucket bucket{kEmptyEntry, {TransEntry{0, 0}, TransEntry{0, 0}}, clear_count, 0};
  for (Side side = 0; side < 2; side++) {
    TransBucket* buckets = trans_buckets[side];
    for (uint32_t i = 0; i < trans_table_entries; i++) buckets[i] = bucket;
  }
}

}  // namespace

int TransProbe(int ply, int depth, Side side, int* alpha, int beta) {
  table_move[ply] = 0;
  if (trans_table_entries == 0) return PROBE_MISS;
  const TransEntry* entry = FindEntry(side, BoardState.hash_key);
  if (!entry) return PROBE_MISS;
  table_move[ply] = EntryMove(*entry);
  int value = EntryValueField(*entry) - MATE;
  const int type = EntryType(*entry);
  const int stored_depth = EntryDepth(*entry);
  int result = PROBE_MISS;
  if ((type == BOUND_UPPER || type == BOUND_EXACT) && value < beta && stored_depth >= depth - 180)
    result = PROBE_NULL_FUTILE;
  if (stored_depth < depth) return result;
  switch (type) {
    case BOUND_EXACT: *alpha = MateFromTable(value, ply); return PROBE_EXACT;
    case BOUND_UPPER: return value <= *alpha ? PROBE_FAIL_LOW : result;
    case BOUND_LOWER: return value >= beta ? PROBE_FAIL_HIGH : result;
    default: return result;
  }
}

void TransStore(int ply, int depth, Side side, int value, int alpha0) {
  if (trans_table_entries == 0) return;
  const uint64_t key = BoardState.hash_key;
  int type = BOUND_UPPER;
  Move move = 0;
  if (value > alpha0) {
    type = BOUND_EXACT;
    value = MateToTable(value, ply);
    if (principal_line[ply].line_end >= ply) move = principal_line[ply].path[ply];
  }
  const TransEntry entry{PackWord1(move, ValueField(value), type, table_age), PackWord2(key, depth)};
  Replace(side, key, entry, depth);
}

void TransStoreLower(int ply, int depth, Side side, int beta) {
  if (trans_table_entries == 0) return;
  const uint64_t key = BoardState.hash_key;
  const TransEntry entry{PackWord1(ply_move[ply], ValueField(beta), BOUND_LOWER, table_age),
                         PackWord2(key, depth)};
  Replace(side, key, entry, depth);
}

bool TransFind(int ply, Side side, TableHit* hit) {
  if (trans_table_entries == 0) return false;
  const TransEntry* entry = FindEntry(side, BoardState.hash_key);
  if (!entry) return false;
  const int value = MateFromTable(EntryValueField(*entry) - MATE, ply);
  *hit = TableHit{EntryMove(*entry), value, EntryType(*entry), EntryDepth(*entry)};
  return true;
}

void TransStoreBound(int ply, int depth, Side side, int value, int bound, Move move) {
  if (trans_table_entries == 0) return;
  const uint64_t key = BoardState.hash_key;
  const TransEntry entry{PackWord1(move, ValueField(MateToTable(value, ply)), bound, table_age),
                         PackWord2(key, depth)};
  Replace(side, key, entry, depth);
}

void TransStoreMoveOnly(Side side, Move move) {
  if (trans_table_entries == 0) return;
  const uint64_t key = BoardState.hash_key;
  AlwaysOf(BucketOf(side, key), key) =
      TransEntry{PackWord1(move, MATE, BOUND_NONE, table_age), PackWord2(key, 0)};
}

void TransStoreLearned(uint64_t data, uint64_t key) {
  if (trans_table_entries == 0) return;
  const int side = (data >> 63) ? 1 : 0;
  const int value_field = static_cast<int>((data >> 43) & 0x7ffff);
  const int depth = static_cast<int>(data & 0xffff);
  BucketOf(side, key).depth = TransEntry{PackWord1(0, value_field, BOUND_EXACT, 0), PackWord2(key, depth)};
}

int LoadLearnedPositions(FILE* file) {
  if (!file || std::fseek(file, 0, SEEK_SET) != 0) return 0;
  unsigned char count_bytes[4];
  if (std::fread(count_bytes, 1, 4, file) != 4) return 0;
  const uint32_t count = GetLittle32(count_bytes);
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

Move TransLookupMove(Side side) {
  if (trans_table_entries == 0) return 0;
  const TransEntry* entry = FindEntry(side, BoardState.hash_key);
  return entry ? EntryMove(*entry) : 0;
}

TransEntry& TransDepthEntry(Side side, uint64_t i) { return BucketOf(side, i).depth; }
TransEntry& TransAlwaysEntry(Side side, uint64_t i) { return AlwaysOf(BucketOf(side, i), i); }

void WipeHashTables() {
  last_wipe = ++clear_count;
  table_age = 0;
  ClearPawnHashTable();
}

void SoftClearHashTables() { last_soft_clear = ++clear_count; }

int SetTransTableEntries(uint32_t n) {
  FreeTables();
  if (n == 0) return 1;
  const uint64_t bytes = 2 * sizeof(TransBucket) * static_cast<uint64_t>(n);
  if (!FitsInMemory(bytes)) return 0;
  auto* buckets = static_cast<TransBucket*>(AllocateLargeTable(bytes, alignof(TransBucket)));
  if (!buckets) return 0;
  trans_buckets[0] = buckets;
  trans_buckets[1] = buckets + n;
  trans_table_entries = n;
  bucket_mask = n - 1;
  EmptyNewTables();
  return 1;
}

void ResizeHashTables(uint64_t bytes) {
  if (bytes < 65536) {
    LogProblem("ERROR.  Minimum hash table size is 64K bytes.\n");
    return;
  }
  uint32_t n = 0;
  for (int k = 1; k <= 31; k++) {
    if ((1ULL << k) <= bytes / 96) n = 1u << k;
  }
  if (!SetTransTableEntries(n)) LogProblem("malloc() failed, not enough memory.\n");
  const uint64_t total = 96ULL * trans_table_entries;
  if (total >= 1048576 && total % 1048576 == 0)
    LogPrint(0, "hash table memory = %dM bytes.\n", static_cast<int>(total / 1048576));
  else if (total >= 1048576)
    LogPrint(0, "hash table memory = %.1fM bytes.\n", static_cast<double>(total) / 1048576.0);
  else LogPrint(0, "hash table memory = %dK bytes.\n", static_cast<int>(total / 1024));
}
