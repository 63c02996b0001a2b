#include <gtest/gtest.h>

#include "board/random.h"
#include "board/setup.h"
#include "test_support.h"

namespace {

TEST(ZobristKeys, MatchTheFixedGeneratorCheckValues) {
  EnsureTables();
  // The white-pawn key of a1 is made of the generator's first two results.
  EXPECT_EQ(piece_keys[WHITE][PAWN][A1] & 0xffffffffu, 60494271u);
  EXPECT_EQ(piece_keys[WHITE][PAWN][A1], 0x4890d6a4039b11bfULL);
  EXPECT_EQ(piece_keys[BLACK][PAWN][A1], 0xa7e3a10437539b8aULL);
  StandardStartingPosition();
  EXPECT_EQ(BoardState.hash_key, 0xa2d19e4cee45ca9eULL);
  EXPECT_EQ(BoardState.pawn_hash_key, 0x4c554e226a2efc24ULL);
}

}  // namespace
