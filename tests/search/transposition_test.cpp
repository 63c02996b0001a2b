/*
 * Checks the two-tier transposition table through thin wrappers that supply the board's hash key
 * and the per-ply move arrays, as a search node would. A typical test stores a result, then
 * inspects the packed words or probes again and checks the outcome, alpha and the suggested move.
 * The table, its age, its size and the board key are globals, so the fixture sets key and age
 * before each test, and tests that resize the table set 2^14 entries at their end. One test
 * replays a long random mix of operations on plain arrays as a model of the replacement rules.
 */
#include "search/transposition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "board/position.h"
#include "search/search_state.h"
#include "search_fixture.h"

namespace {

constexpr uint64_t kKey = 0x0123456789abcdefULL;
constexpr Move kMove = MakeMove(E2, E4, PAWN);
// The shift keeps the packed field non-negative: -MATE becomes 0, a score of 0 becomes MATE and
// MATE becomes 2 * MATE.
constexpr int ValueFieldOf(int value) { return value + MATE; }

// The table's calls as a node of the search makes them for the game's position:
// the probe's move goes to table_move[ply], the stores take the move of the
// node's line or the move searched at the ply.
Move table_move[PLY_ARRAY_SIZE];
// These arrays outlive a single test, so a test has to fill the slot of its ply before a store
// that reads it.
Move ply_move[PLY_ARRAY_SIZE];
LineRecord principal_line[PLY_ARRAY_SIZE];

// The leading :: is required in these wrappers: inside this namespace the plain name finds the
// wrapper itself and hides the table's function.
int TransProbe(int ply, int depth, Side side, int* alpha, int beta) {
  return ::TransProbe(BoardState.hash_key, ply, depth, side, alpha, beta, &table_move[ply]);
}
void TransStore(int ply, int depth, Side side, int value, int alpha0) {
  // A line that ends before this ply holds no move for the node, so 0 is stored in place of a
  // stale path entry.
  const LineRecord& line = principal_line[ply];
  ::TransStore(BoardState.hash_key, ply, depth, side, value, alpha0, line.line_end >= ply ? line.path[ply] : 0);
}
// The cutoff move comes from ply_move, not from the principal line, and the ply itself is not
// passed on to the table.
void TransStoreLower(int ply, int depth, Side side, int beta) {
  ::TransStoreLower(BoardState.hash_key, depth, side, beta, ply_move[ply]);
}
void TransStoreMoveOnly(Side side, Move move) { ::TransStoreMoveOnly(BoardState.hash_key, side, move); }

class TransTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    // The key is saved after the base set-up has run, and TearDown puts it back before the base
    // tear-down.
    saved_key_ = BoardState.hash_key;
    BoardState.hash_key = kKey;
    // An age of 3 differs from the 0 of learned entries and the 7 of wiped ones, so a test can
    // tell its own stores apart. WipeHashTables sets the age to 0, so tests that wipe and still
    // need 3 assign it again.
    table_age = 3;
  }
  void TearDown() override {
    BoardState.hash_key = saved_key_;
    SearchTest::TearDown();
  }
  // Entries come back by value, so a caller holds a snapshot that later stores do not change.
  static TransEntry DepthEntry(int side) { return TransDepthEntry(side, kKey); }
  static TransEntry AlwaysEntry(int side) { return TransAlwaysEntry(side, kKey); }
  // Passing value - 1 as the original alpha makes the score look like one that raised alpha
  // without a cutoff, which is stored as exact: 1234 is stored against 1233. The line is made to
  // end at this ply so that its move is picked up.
  static void StoreExact(int ply, int depth, int value, Move move) {
    principal_line[ply].line_end = static_cast<uint8_t>(ply);
    principal_line[ply].path[ply] = move;
    TransStore(ply, depth, WHITE, value, value - 1);
  }
  static int Probe(int ply, int depth, int* alpha, int beta) {
    return TransProbe(ply, depth, WHITE, alpha, beta);
  }

 private:
  uint64_t saved_key_ = 0;
};

// Word one holds the move in bits 0 to 20, the shifted value from bit 21, the bound type in bits
// 59 and 60 and the age in the top three. Word two holds the key without its low 16 bits, with the
// depth in the top 16.
TEST_F(TransTest, ExactEntryIsPackedBitForBit) {
  StoreExact(1, 300, 1234, kMove);
  const TransEntry& e = DepthEntry(WHITE);
  const uint64_t word1 =
      static_cast<uint64_t>(kMove) | (static_cast<uint64_t>(1234 + MATE) << 21) | (3ULL << 59) | (3ULL << 61);
  const uint64_t word2 = (kKey >> 16) | (300ULL << 48);
  EXPECT_EQ(e.word1, word1);
  EXPECT_EQ(e.word2, word2);
  // The other side's tables are untouched.
  EXPECT_FALSE(EntryMatches(DepthEntry(BLACK), kKey));
  EXPECT_FALSE(EntryMatches(AlwaysEntry(BLACK), kKey));
}

// A usable lower bound must reach beta and an upper bound must not exceed alpha. Failing that, an
// upper bound or exact score below beta still rules out the null move, even when its depth falls
// short by up to two plies.
TEST_F(TransTest, ProbeOutcomesByBoundAndDepth) {
  struct Case {
    const char* name;
    int store_kind;  // 1 upper, 2 lower, 3 exact
    // Depths count 60 to the ply, so 180 against a probe at 300 is exactly two plies short, while
    // 110 is 190 short and past the limit.
    int stored_depth, stored_value, probe_depth, alpha, beta, outcome;
  };
  const Case cases[] = {
      {"lower bound reaches beta", 2, 300, 500, 300, 0, 400, PROBE_FAIL_HIGH},
      {"lower bound below beta", 2, 300, 500, 300, 0, 600, PROBE_MISS},
      {"upper bound under alpha", 1, 300, -100, 300, 0, 100, PROBE_FAIL_LOW},
      {"upper bound above alpha, deep enough for the null rule", 1, 300, 50, 300, 0, 100, PROBE_NULL_FUTILE},
      {"upper bound two plies short still forbids the null move", 1, 180, -100, 300, 0, 100, PROBE_NULL_FUTILE},
      {"upper bound three plies short is no use", 1, 110, -100, 300, 0, 100, PROBE_MISS},
      {"upper bound not below beta", 1, 300, 200, 300, 0, 100, PROBE_MISS},
      {"exact and deep enough", 3, 300, 77, 240, 0, 100, PROBE_EXACT},
      {"exact but too shallow", 3, 240, 77, 300, 0, 100, PROBE_NULL_FUTILE},
  };
  for (const Case& c : cases) {
    // Without the wipe an entry from an earlier row could answer the probe, since all rows share
    // one key.
    WipeHashTables();
    table_age = 3;
    // A value equal to the original alpha never raised it, so this is stored as an upper bound.
    if (c.store_kind == 1) TransStore(1, c.stored_depth, WHITE, c.stored_value, c.stored_value);
    if (c.store_kind == 2) {
      ply_move[1] = kMove;
      TransStoreLower(1, c.stored_depth, WHITE, c.stored_value);
    }
    if (c.store_kind == 3) StoreExact(1, c.stored_depth, c.stored_value, kMove);
    int alpha = c.alpha;
    EXPECT_EQ(Probe(1, c.probe_depth, &alpha, c.beta), c.outcome) << c.name;
    EXPECT_EQ(alpha, c.outcome == PROBE_EXACT ? c.stored_value : c.alpha) << c.name;
    // The move is handed back even when the bound is of no use, as in the row where 500 misses
    // beta 600. Upper bounds carry no move.
    EXPECT_EQ(table_move[1], c.store_kind == 1 ? 0u : kMove) << c.name;
  }
}

TEST_F(TransTest, MissClearsTableMoveAndOtherSideIsSeparate) {
  StoreExact(1, 300, 10, kMove);
  // A stale move is planted so that the check shows the probe overwriting it with 0 on a miss.
  table_move[4] = kMove;
  int alpha = 0;
  EXPECT_EQ(TransProbe(4, 60, BLACK, &alpha, 100), PROBE_MISS);
  EXPECT_EQ(table_move[4], 0u);
}

TEST_F(TransTest, MateScoresAreStoredRelativeToTheNode) {
  // Mate in 3 plies seen from ply 5 is the same mate seen from ply 9.
  const int mate_at_5 = MATE - (5 + 3);
  StoreExact(5, 300, mate_at_5, kMove);
  // The stored score counts from ply 1, so a store at ply 5 adds 4: MATE - 8 becomes MATE - 4. A
  // probe at ply 9 takes off 8 and gets MATE - 12.
  EXPECT_EQ(EntryValueField(DepthEntry(WHITE)) - MATE, mate_at_5 + 4);
  int alpha = -MATE;
  ASSERT_EQ(Probe(9, 300, &alpha, MATE), PROBE_EXACT);
  EXPECT_EQ(alpha, MATE - (9 + 3));
  // Being mated works the same way, and plain scores are left alone.
  WipeHashTables();
  StoreExact(5, 300, -(MATE - 7), kMove);
  alpha = -MATE;
  ASSERT_EQ(Probe(9, 300, &alpha, MATE), PROBE_EXACT);
  EXPECT_EQ(alpha, -(MATE - 11));
  WipeHashTables();
  StoreExact(5, 300, 4321, kMove);
  alpha = -MATE;
  ASSERT_EQ(Probe(9, 300, &alpha, MATE), PROBE_EXACT);
  EXPECT_EQ(alpha, 4321);
}

TEST_F(TransTest, WindowBoundsBeyondMateStayInTheirField) {
  // Adding MATE to this value would give -1, whose sign bits would spill over the neighbouring
  // fields, so the value is held at -MATE and the field at 0. That is one above the probe's alpha,
  // which is why the outcome is the null rule and not a fail low.
  TransStore(1, 300, WHITE, -MATE - 1, -MATE - 1);  // everything failed low at the root
  int alpha = -MATE - 1;
  EXPECT_EQ(Probe(1, 300, &alpha, MATE + 1), PROBE_NULL_FUTILE);
  EXPECT_EQ(EntryType(DepthEntry(WHITE)), BOUND_UPPER);
  EXPECT_EQ(EntryValueField(DepthEntry(WHITE)), 0);
}

TEST_F(TransTest, ReplacementKeepsDeepEntriesOfTheCurrentSearch) {
  StoreExact(1, 600, 100, kMove);
  const Move shallow_move = MakeMove(D2, D4, PAWN);
  // Depth 120 cannot displace 600 of the same age, so this result goes to the always-replace
  // entry.
  StoreExact(1, 120, 200, shallow_move);
  EXPECT_EQ(EntryDepth(DepthEntry(WHITE)), 600);
  EXPECT_EQ(EntryMove(AlwaysEntry(WHITE)), shallow_move);
  // The depth-preferred entry is found first.
  int alpha = 0;
  // Both entries are deep enough here, so getting 100 and not 200 shows the order of lookup.
  EXPECT_EQ(Probe(1, 120, &alpha, 1000), PROBE_EXACT);
  EXPECT_EQ(alpha, 100);
  // A later search displaces it even with a shallower result, which moves it on.
  table_age = 4;
  // The age 3 entry is out of date under age 4, so it moves to the always-replace slot and
  // overwrites the 200 stored there.
  StoreExact(1, 120, 300, shallow_move);
  EXPECT_EQ(EntryDepth(DepthEntry(WHITE)), 120);
  EXPECT_EQ(EntryDepth(AlwaysEntry(WHITE)), 600);
  // Equal depth replaces within the same search.
  StoreExact(1, 120, 400, kMove);
  EXPECT_EQ(EntryValueField(DepthEntry(WHITE)) - MATE, 400);
}

TEST_F(TransTest, LearnedEntriesGiveWayOnlyToDeeperOrEqualStores) {
  // A learned record has the side in the top bit, set for White, the shifted value from bit 43 and
  // the depth at the bottom.
  const uint64_t data = (1ULL << 63) | (static_cast<uint64_t>(MATE + 750) << 43) | 480;
  TransStoreLearned(data, kKey);
  EXPECT_EQ(EntryAge(DepthEntry(WHITE)), 0);
  int alpha = 0;
  EXPECT_EQ(Probe(1, 480, &alpha, 1000), PROBE_EXACT);
  EXPECT_EQ(alpha, 750);
  // Age 0 is exempt from the rule that entries of another age give way, so only depth counts: 300
  // loses to 480, and the equal 480 below wins.
  StoreExact(1, 300, 10, kMove);
  EXPECT_EQ(EntryDepth(DepthEntry(WHITE)), 480);
  StoreExact(1, 480, 10, kMove);
  EXPECT_EQ(EntryAge(DepthEntry(WHITE)), 3);
}

TEST_F(TransTest, LearnedPositionsLoadFromTheirFile) {
  // Two records: one for this key with White to move, one for Black; then a count
  // that promises more records than the file holds.
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // Bytes are written lowest first whatever the host's byte order, to match the count header.
  auto put64 = [&](uint64_t v) {
    for (int i = 0; i < 8; i++) std::fputc(static_cast<int>((v >> (8 * i)) & 255), file);
  };
  const unsigned char count[8] = {3, 0, 0, 0, 0, 0, 0, 0};
  std::fwrite(count, 1, 8, file);
  put64((1ULL << 63) | (static_cast<uint64_t>(MATE - 1500) << 43) | 300);
  put64(kKey);
  put64((static_cast<uint64_t>(MATE + 20) << 43) | 120);
  put64(kKey);
  // The stream is still positioned at its end, so the loader has to go back to the start itself.
  // It returns the records actually read, 2, not the 3 promised.
  EXPECT_EQ(LoadLearnedPositions(file), 2);
  std::fclose(file);
  int alpha = 0;
  EXPECT_EQ(Probe(1, 300, &alpha, 1000), PROBE_EXACT);
  EXPECT_EQ(alpha, -1500);
  alpha = 0;
  EXPECT_EQ(TransProbe(1, 120, BLACK, &alpha, 1000), PROBE_EXACT);
  EXPECT_EQ(alpha, 20);
  EXPECT_EQ(LoadLearnedPositions(nullptr), 0);
}

TEST_F(TransTest, MoveOnlyAndSoftClearedEntriesOnlySuggestMoves) {
  TransStoreMoveOnly(WHITE, kMove);
  // Only the always-replace slot is written. The value field of MATE means a score of 0, and with
  // no bound type set it can never decide a probe.
  EXPECT_EQ(AlwaysEntry(WHITE).word1,
            static_cast<uint64_t>(kMove) | (static_cast<uint64_t>(MATE) << 21) | (3ULL << 61));
  EXPECT_EQ(EntryDepth(AlwaysEntry(WHITE)), 0);
  int alpha = 0;
  EXPECT_EQ(Probe(1, 0, &alpha, 1), PROBE_MISS);
  EXPECT_EQ(table_move[1], kMove);

  WipeHashTables();
  table_age = 3;
  StoreExact(1, 600, -500, kMove);
  SoftClearHashTables();
  // The snapshot has to be taken after the soft clear, which drops value and bound but keeps move,
  // depth and age.
  const TransEntry& e = DepthEntry(WHITE);
  EXPECT_EQ(EntryMove(e), kMove);
  EXPECT_EQ(EntryDepth(e), 600);
  EXPECT_EQ(EntryAge(e), 3);
  EXPECT_EQ(EntryType(e), BOUND_NONE);
  EXPECT_EQ(EntryValueField(e), MATE);
  // The windows lie on both sides of the old -500 and of the neutral 0, so a bound that survived
  // the clear would show up as something other than a miss.
  for (int beta : {-1000, 1, 1000}) {
    alpha = beta - 1;
    EXPECT_EQ(Probe(1, 60, &alpha, beta), PROBE_MISS);
    EXPECT_EQ(table_move[1], kMove);
  }
}

// The entries in their buckets, against two plain arrays per side that apply
// every store, wipe and soft clear, over a long random mix.
TEST_F(TransTest, BucketsAndClearsMatchPlainTables) {
  const uint32_t n = 1u << 6;
  ASSERT_TRUE(SetTransTableEntries(n));
  std::vector<TransEntry> depth[2], always[2];
  for (int side = 0; side < 2; side++) {
    // A fresh table differs from a wiped one: its depth entries start with age 7, but its
    // always-replace entries are all zero, whereas a wipe gives both kinds age 7.
    depth[side].assign(n, TransEntry{7ULL << 61, 0});
    always[side].assign(2 * n, TransEntry{0, 0});
  }
  const auto soft_clear = [](TransEntry& e) {
    // The mask covers bits 21 to 60, that is value and bound type, leaving the move below and the
    // age above.
    e.word1 = (e.word1 & ~(((1ULL << 40) - 1) << 21)) | (static_cast<uint64_t>(MATE) << 21);
  };
  const auto same_tables = [&] {
    for (Side side = 0; side < 2; side++) {
      // The plain index serves as a key: i selects bucket i mod n, and values from n up reach the
      // second always-replace entry.
      for (uint32_t i = 0; i < 2 * n; i++) {
        if (i < n && (TransDepthEntry(side, i).word1 != depth[side][i].word1 ||
                      TransDepthEntry(side, i).word2 != depth[side][i].word2))
          return false;
        if (TransAlwaysEntry(side, i).word1 != always[side][i].word1 ||
            TransAlwaysEntry(side, i).word2 != always[side][i].word2)
          return false;
      }
    }
    return true;
  };
  // The fixed seed repeats the same sequence on each run, so the step number in a failure is
  // enough to find it again.
  std::mt19937_64 random(18);
  for (int step = 0; step < 20000; step++) {
    // Now and then every entry is read.
    if (step % 997 == 0) {
      ASSERT_TRUE(same_tables()) << step;
    }
    const int what = static_cast<int>(random() % 100);
    const Side side = static_cast<Side>(random() & 1);
    // Few distinct keys, so that stores meet matching and colliding entries.
    const uint64_t key = (random() % 512) * 0x9e3779b97f4a7c15ULL;
    BoardState.hash_key = key;
    TransEntry& d = depth[side][key & (n - 1)];
    // One more key bit than the bucket needs selects the entry of the pair. With n = 64, keys
    // ending in 5 and 69 share bucket 5 but use different always-replace entries.
    TransEntry& a = always[side][key & (2 * n - 1)];
    if (what < 2) {
      // This also sets table_age to 0. The model reads the live table_age, so its later stores
      // follow without extra work.
      WipeHashTables();
      for (int s = 0; s < 2; s++) {
        for (TransEntry& e : depth[s]) e = TransEntry{7ULL << 61, 0};
        for (TransEntry& e : always[s]) e = TransEntry{7ULL << 61, 0};
      }
    } else if (what < 5) {
      SoftClearHashTables();
      for (int s = 0; s < 2; s++) {
        for (TransEntry& e : depth[s]) soft_clear(e);
        for (TransEntry& e : always[s]) soft_clear(e);
      }
    } else if (what < 8) {
      table_age = 1 + static_cast<int>(random() % 7);
    } else if (what < 15) {
      TransStoreMoveOnly(side, kMove);
      a = TransEntry{PackWord1(kMove, MATE, BOUND_NONE, table_age), PackWord2(key, 0)};
    } else if (what < 20) {
      int alpha = 0;
      const int outcome = TransProbe(2, 60, side, &alpha, 1);
      // The depth-preferred entry wins when both match, as in the table's own lookup.
      const TransEntry* hit = EntryMatches(d, key) ? &d : EntryMatches(a, key) ? &a : nullptr;
      ASSERT_EQ(table_move[2], hit ? EntryMove(*hit) : 0) << step;
      if (!hit) {
        ASSERT_EQ(outcome, PROBE_MISS) << step;
      }
    } else {
      const int stored_depth = static_cast<int>(random() % 1200);
      const int beta = static_cast<int>(random() % 2000) - 1000;
      // The mask keeps the random move within its 21 bits.
      ply_move[1] = static_cast<Move>(random() & 0x1fffff);
      TransStoreLower(1, stored_depth, side, beta);
      const TransEntry entry{PackWord1(ply_move[1], beta + MATE, BOUND_LOWER, table_age),
                             PackWord2(key, stored_depth)};
      const int age = EntryAge(d);
      if ((age != 0 && age != table_age) || stored_depth >= EntryDepth(d)) {
        // The old entry must be copied before d is overwritten. It lands in the always-replace
        // entry of the new key, which need not be the one its own key would look in.
        a = d;
        d = entry;
      } else {
        a = entry;
      }
    }
  }
  EXPECT_TRUE(same_tables());
  SetTransTableEntries(1u << 14);
}

TEST_F(TransTest, WipeEmptiesEveryEntry) {
  StoreExact(1, 300, 5, kMove);
  // Age 7 differs from the table age of 0 left by the wipe, and the depth is 0, so a wiped depth
  // entry gives way to the next store.
  WipeHashTables();
  EXPECT_EQ(table_age, 0);
  for (int side = 0; side < 2; side++) {
    for (uint32_t i = 0; i < trans_table_entries; i++) {
      ASSERT_EQ(TransDepthEntry(side, i).word1, 7ULL << 61);
      ASSERT_EQ(TransDepthEntry(side, i).word2, 0u);
    }
    for (uint32_t i = 0; i < 2 * trans_table_entries; i++) {
      ASSERT_EQ(TransAlwaysEntry(side, i).word1, 7ULL << 61);
      ASSERT_EQ(TransAlwaysEntry(side, i).word2, 0u);
    }
  }
}

TEST_F(TransTest, ResizeReportsAndRefusesTinyTables) {
  struct Case {
    uint64_t bytes;
    uint32_t entries;
    const char* message;
  };
  // The size is rounded down to a power of two at 96 bytes each: 65536 bytes have room for 682, so
  // 512 are made and 48K is reported.
  const Case cases[] = {
      {102400, 1024, "hash table memory = 96K bytes.\n"},
      {65536, 512, "hash table memory = 48K bytes.\n"},
      {100663296, 1048576, "hash table memory = 96M bytes.\n"},
      {8 * 1048576, 65536, "hash table memory = 6M bytes.\n"},
      {3 * 1048576, 32768, "hash table memory = 3M bytes.\n"},
      {2 * 1048576, 16384, "hash table memory = 1.5M bytes.\n"},
  };
  verbose_level = 0;
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    ResizeHashTables(c.bytes);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(trans_table_entries, c.entries);
    EXPECT_EQ(EntryAge(TransDepthEntry(WHITE, 0)), 7);
    // The last always-replace index is read to show that the pair array reaches its full length of
    // twice the entries.
    EXPECT_EQ(TransAlwaysEntry(BLACK, 2 * c.entries - 1).word1, 0u);
  }
  testing::internal::CaptureStdout();
  ResizeHashTables(65535);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR.  Minimum hash table size is 64K bytes.\n");
  // A refused size leaves the table as the last row above made it, so this value depends on the
  // order of the rows.
  EXPECT_EQ(trans_table_entries, 16384u);
  SetTransTableEntries(1u << 14);
}

// An entry torn by two stores at once (the first word of one, the second of the
// other) matches neither key: the probe is a miss, never another position's value.
TEST_F(TransTest, TornEntriesReadAsMisses) {
  // The flipped bits lie between 21 and 34: above those that choose a bucket among 2^14, yet
  // inside the part of the key kept in the entry.
  const uint64_t other_key = kKey ^ (0x5a5aULL << 20);  // the same bucket, another position
  ASSERT_EQ(IndexOf(other_key).bucket, IndexOf(kKey).bucket);
  StoreExact(1, 300, 1234, kMove);
  // Another store into the slot got as far as its first word when this one read.
  const TransEntry other{PackWord1(MakeMove(D2, D4, PAWN), ValueFieldOf(-55), BOUND_EXACT, table_age),
                         PackWord2(other_key, 600)};
  // Writing straight to the bucket changes one word only, leaving the second word of the first
  // store in place, which an ordinary store could not do.
  trans_buckets[WHITE][IndexOf(kKey).bucket].depth.word1 = other.word1;
  for (const uint64_t key : {kKey, other_key}) {
    BoardState.hash_key = key;
    int alpha = 0;
    EXPECT_EQ(Probe(1, 60, &alpha, 100), PROBE_MISS) << key;
    EXPECT_EQ(table_move[1], 0u) << key;
  }
}

// Any N indexes the same way as a power of two would: bucket k mod N, and the
// second always-replace entry when k / N is odd; every key finds what it stored.
TEST_F(TransTest, TablesOfAnySizeFindTheirEntries) {
  // The sizes include odd and other non-powers of two, where masking the key would give the wrong
  // bucket.
  for (const uint32_t n : {2u, 3u, 1000u, 786432u, 1u << 20}) {
    ASSERT_TRUE(SetTransTableEntries(n));
    std::mt19937_64 random(n);
    for (int i = 0; i < 2000; i++) {
      const uint64_t key = random();
      const auto k = static_cast<uint32_t>(key);
      const TransIndex index = IndexOf(key);
      ASSERT_EQ(index.bucket, k % n) << n;
      // With n = 3 and k = 10 the bucket is 1, and 10 / 3 = 3 is odd, so the second entry is used.
      ASSERT_EQ(index.second, (k / n) % 2 == 1) << n;
      BoardState.hash_key = key;
      TransStoreMoveOnly(WHITE, kMove);
      // Each key is looked up right after its store, before a later key can overwrite the slot.
      EXPECT_EQ(TransLookupMove(key, WHITE), kMove) << n;
    }
  }
  // The front ends' rule: 96 bytes an N, so 96 MB is 2^20 of them.
  EXPECT_EQ(TransEntriesWithin(96ULL << 20), 1u << 20);
  // 64 MB divided by 96 is rounded down to a whole number but not to a power of two, unlike the
  // sizes ResizeHashTables picks.
  EXPECT_EQ(TransEntriesWithin(64ULL << 20), 699050u);
  SetTransTableEntries(1u << 14);
}

}  // namespace
