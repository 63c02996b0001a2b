#include "board/exchange.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

TEST(ExchangeScore, ValuesOfTypicalExchanges) {
  struct Case {
    const char* fen;
    int from, to, expected;
  };
  const Case cases[] = {
      {"4k3/8/8/3n4/4P3/8/8/4K3 w", E4, D5, 3200},          // pawn takes an undefended knight
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w", D1, D5, 1000 - 9000},  // queen takes a pawn defended by a pawn
      {"3r3k/3r4/8/8/8/8/3R4/3RK3 w", D2, D7, 5000},        // RxR, RxR, RxR with the battery behind
      {"8/8/8/8/3k4/4n3/8/2B1K3 w", C1, E3, 0},             // BxN, KxB
      {"8/8/8/8/3k4/4n3/6N1/2B1K3 w", C1, E3, 3200},        // the king cannot recapture: e3 is defended
      {"4k3/8/3p4/8/8/8/8/2B1K3 w", C1, E3, 0},             // to an empty unattacked square
      {"4k3/8/3p4/8/8/8/8/2B1K3 w", C1, F4, 0},
      {"4k3/8/8/3p4/8/8/8/2B1K3 w", C1, E3, 0},
      {"4k3/8/8/3p4/8/8/8/2B1K3 w", C1, E4, -3200},  // to an empty square a pawn attacks
  };
  for (const Case& c : cases) {
    SetPosition(c.fen);
    EXPECT_EQ(ExchangeScore(BoardState, c.from, c.to, side_to_move), c.expected) << c.fen;
  }
}

TEST(ExchangeScore, CheapestAttackerFirstKnightsBeforeBishops) {
  // Black recaptures on d5 with the knight (3200) before the bishop: the bishop
  // would be the same price, but the order of types decides.
  SetPosition("4k3/8/1b3n2/3p4/8/8/3R4/3RK3 w");
  EXPECT_EQ(ExchangeScore(BoardState, D2, D5, 1), 1000 - 5000 + 3200);
}

}  // namespace
