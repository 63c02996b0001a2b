// The toolkit's mailbox generator and the engine's bitboard generator are two
// independent rules engines: their perft counts must agree, on the standard
// perft positions and on positions reached by random games.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "board/perft.h"
#include "board/position.h"
#include "board/test_support.h"
#include "epdkit/epd_moves.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_rules.h"

namespace {

EPDPosition Decoded(const std::string& fields) {
  EPDRecord record;
  EXPECT_TRUE(EPDDecode(fields.c_str(), record)) << fields;
  return record.position;
}

// The engine's perft sums the legal moves of every level; leaves of the last
// level are the difference of two depths.
uint64_t EngineLeaves(const std::string& fields, int depth) {
  auto cumulative = [&](int d) -> uint64_t {
    if (d == 0) return 0;
    SetPosition(fields);
    ply_state[1] = ply_state[0];
    total_moves = 0;
    Perft(BoardState, 1, d, side_to_move);
    return total_moves;
  };
  return cumulative(depth) - cumulative(depth - 1);
}

struct Case {
  const char* fields;
  int depth;
  uint64_t leaves;  // the published count
};

const Case kStandard[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5, 4865609},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4, 43238},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 4, 3894594},
};

TEST(PerftAgreement, StandardPositionsMatchPublishedCountsAndTheEngine) {
  for (const Case& c : kStandard) {
    EXPECT_EQ(EPDPerft(Decoded(c.fields), c.depth), c.leaves) << c.fields;
    EXPECT_EQ(EngineLeaves(c.fields, c.depth), c.leaves) << c.fields;
  }
}

TEST(PerftAgreement, PositionsFromRandomGamesAgreeWithTheEngine) {
  std::mt19937 random(20240521);
  int compared = 0;
  for (int game = 0; game < 40; game++) {
    EPDPosition pos;
    EPDSetInitial(pos);
    for (int ply = 0; ply < 120; ply++) {
      EPDMoveList list;
      EPDGenerateLegal(pos, list);
      if (list.count == 0 || EPDIsInsufficient(pos)) break;
      // Captures, promotions and castling now and then, to reach them often.
      int pick = static_cast<int>(random() % list.count);
      for (int i = 0; i < list.count && random() % 3 == 0; i++) {
        if (list.moves[i].captured || list.moves[i].promotion || (list.moves[i].flags & EPD_MOVE_CASTLE))
          pick = i;
      }
      EPDExecute(pos, list.moves[pick]);
      if (ply % 15 == 14) {
        const std::string fields = EPDEncodeFields(pos);
        EXPECT_EQ(EPDPerft(pos, 3), EngineLeaves(fields, 3)) << fields;
        compared++;
      }
    }
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
