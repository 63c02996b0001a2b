// The opening book file: a 32768-entry index of cluster offsets, then clusters of
// 24-byte records, every integer little-endian whatever the host.
#pragma once

#include <cstdint>

#include "board/random.h"
#include "platform/little_endian.h"

constexpr int BOOK_INDEX_ENTRIES = 32768;  // one per top-15-bit value of hash_key
constexpr long BOOK_INDEX_BYTES = 4L * BOOK_INDEX_ENTRIES;
constexpr long BOOK_CLUSTER_START = 131072;  // the first cluster's count word
constexpr int BOOK_RECORD_BYTES = 24;
constexpr uint32_t BOOK_LEARN_ZERO = 8388607;  // book_learn of a record never learned
constexpr int BOOK_COUNT_LIMIT = 65535;        // game counts saturate here

// A record: the key of the position after a book move, its results and flags, its
// learned value.
struct BookRecord {
  uint64_t key;
  // Bits 0-15 games won by Black, 16-31 drawn, 32-47 won by White, 48-63 flags.
  uint64_t book_status;
  // Bits 0-23 learned value + 8388607, bits 24-31 times learned.
  uint32_t book_learn;
};

// The cluster that holds the children of a position.
inline int BookCluster(uint64_t hash_key) { return static_cast<int>(hash_key >> 49); }

// The key of the position child reached from parent by a move of side (1 White):
// the parent's top 16 bits keep every child in the parent's cluster, the side key
// tells the same child position apart by who moved into it.
inline uint64_t BookKey(uint64_t parent_hash_key, uint64_t child_hash_key, Side side) {
  constexpr uint64_t kLow48 = (uint64_t{1} << 48) - 1;
  return (parent_hash_key & ~kLow48) | ((child_hash_key ^ side_keys[side]) & kLow48);
}

inline int BookBlackWins(uint64_t status) { return static_cast<int>(status & 0xffff); }
inline int BookDraws(uint64_t status) { return static_cast<int>((status >> 16) & 0xffff); }
inline int BookWhiteWins(uint64_t status) { return static_cast<int>((status >> 32) & 0xffff); }
inline int BookFlags(uint64_t status) { return static_cast<int>(status >> 48); }
inline uint64_t BookStatus(int flags, int white_wins, int draws, int black_wins) {
  return (static_cast<uint64_t>(flags & 0xffff) << 48) | (static_cast<uint64_t>(white_wins) << 32) |
         (static_cast<uint64_t>(draws) << 16) | static_cast<uint64_t>(black_wins);
}
inline int BookLearnedValue(uint32_t learn) { return static_cast<int>(learn & 0xffffff) - 8388607; }
inline int BookLearnCount(uint32_t learn) { return static_cast<int>(learn >> 24); }
inline uint32_t BookLearn(int value, int count) {
  return (static_cast<uint32_t>(value + 8388607) & 0xffffff) | (static_cast<uint32_t>(count) << 24);
}

// The 24 bytes of a record; the reserved last four are written as zeros.
inline void EncodeBookRecord(const BookRecord& record, unsigned char* out) {
  PutLittle64(out, record.key);
  PutLittle64(out + 8, record.book_status);
  PutLittle32(out + 16, record.book_learn);
  PutLittle32(out + 20, 0);
}
inline BookRecord DecodeBookRecord(const unsigned char* in) {
  return {GetLittle64(in), GetLittle64(in + 8), GetLittle32(in + 16)};
}
