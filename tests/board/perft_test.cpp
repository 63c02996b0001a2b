#include "board/perft.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"

namespace {

struct PerftCase {
  const char* fen;
  std::vector<uint64_t> leaves;  // standard leaf counts by depth
};

// Perft here counts the legal moves of every level, so a depth's total is the
// sum of the usual leaf counts up to it.
uint64_t Cumulative(const std::vector<uint64_t>& leaves, size_t depth) {
  uint64_t sum = 0;
  for (size_t i = 0; i < depth; i++) sum += leaves[i];
  return sum;
}

const PerftCase kCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", {20, 400, 8902, 197281}},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq", {48, 2039, 97862}},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w", {14, 191, 2812, 43238}},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq", {6, 264, 9467}},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ", {44, 1486, 62379}},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w", {46, 2079, 89890}},
};

TEST(Perft, MatchesStandardCountsSummedOverLevels) {
  for (const PerftCase& c : kCases) {
    SetPosition(c.fen);
    for (size_t depth = 1; depth <= c.leaves.size(); depth++) {
      ply_state[1] = ply_state[0];
      total_moves = 0;
      Perft(BoardState, 1, static_cast<int>(depth), side_to_move);
      EXPECT_EQ(total_moves, Cumulative(c.leaves, depth)) << c.fen << " depth " << depth;
    }
  }
}

// The leaf counts a front end's perft gives: the same tables level by level, and
// one level deeper where a level is cheap, for the checks, pins, en-passant
// captures, castlings and promotions the last level counts without making them.
TEST(Perft, LeavesMatchStandardCounts) {
  struct Deeper {
    const char* fen;
    int depth;
    uint64_t leaves;
  };
  for (const PerftCase& c : kCases) {
    SetPosition(c.fen);
    for (size_t depth = 0; depth <= c.leaves.size(); depth++) {
      ply_state[1] = ply_state[0];
      const uint64_t expected = depth == 0 ? 1 : c.leaves[depth - 1];
      EXPECT_EQ(PerftLeaves(BoardState, 1, static_cast<int>(depth), side_to_move), expected)
          << c.fen << " depth " << depth;
    }
  }
  for (const Deeper& c :
       {Deeper{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq", 4, 4085603},
        Deeper{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w", 6, 11030083},
        Deeper{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq", 4, 422333},
        Deeper{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ", 4, 2103487},
        // En passant that would uncover a rook's check along the rank, and one that is legal.
        Deeper{"8/8/8/K2pP2r/8/8/8/7k w d6", 1, 6}, Deeper{"8/8/8/3pP3/8/8/K7/7k w d6", 1, 7}}) {
    SetPosition(c.fen);
    ply_state[1] = ply_state[0];
    EXPECT_EQ(PerftLeaves(BoardState, 1, c.depth, side_to_move), c.leaves) << c.fen;
  }
}

}  // namespace
