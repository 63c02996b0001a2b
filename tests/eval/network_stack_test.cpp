// The accumulators along a search path: after every make and unmake of random
// legal moves (castling both ways, en passant, every promotion, null moves), the
// accumulator brought up to date at the current ply equals one made from scratch.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "board/attacks.h"
#include "board/legal_moves.h"
#include "board/make_move.h"
#include "board/test_support.h"
#include "eval/network.h"
#include "eval/network_stack.h"
#include "search/node_checks.h"

namespace {

struct PathStep {
  Move move;  // 0 for a null move
  uint64_t key;
  int ep;
};

bool SameAsRefresh(nnue::AccumulatorStack& stack, const Position& pos, int ply) {
  nnue::Accumulator fresh;
  nnue::RefreshAccumulator(nnue::CurrentNetwork(), pos, &fresh);
  return std::memcmp(&stack.At(ply), &fresh, sizeof fresh) == 0;
}

TEST(AccumulatorStack, FollowsMovesAndTakeBacksOfAPath) {
  // Castling both ways for both sides, en passant, promotions with and without a
  // capture, and quiet middle games.
  const char* kPositions[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
      "r3k2r/8/8/8/8/8/8/R3K2R b KQkq",
      "4k3/8/8/2pP4/8/8/8/4K3 w - c6",
      "n1n1k3/PPPP4/8/8/8/8/4pppp/4K1N1 w",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
  };
  std::mt19937 random(7);
  auto stack = std::make_unique<nnue::AccumulatorStack>();
  int castles = 0, en_passants = 0, promotions = 0, nulls = 0;
  for (const char* fen : kPositions) {
    SetPosition(fen);
    Position pos = BoardState;
    pos.ply_state[1] = pos.ply_state[0];  // the path starts at ply 1
    Side side = side_to_move;
    stack->Reset(nnue::CurrentNetwork(), pos, 1);
    PathStep path[PLY_ARRAY_SIZE];
    int ply = 1;
    for (int step = 0; step < 400; step++) {
      Move moves[MAX_MOVES_PER_POSITION];
      const int count = ply < MAXPLY - 2 ? GenLegalMoves(pos, ply, side, moves) : 0;
      const int roll = static_cast<int>(random() % 10);
      if (ply > 1 && (count == 0 || roll < 3)) {
        // Take the last move back, and look at the accumulator there.
        ply--;
        side = !side;
        const PathStep& last = path[ply];
        if (last.move) UndoMove(pos, ply, last.move, side);
        else UnmakeNullMove(pos, last.key);
      } else if (count == 0) {
        break;
      } else if (roll == 3 && !InCheck(pos, side)) {
        path[ply] = {0, MakeNullMove(pos, ply), 0};
        stack->NullMade(ply);
        nulls++;
        ply++;
        side = !side;
      } else {
        // Moves that change the most men first, when there are any.
        Move move = moves[random() % count];
        for (int i = 0; i < count; i++) {
          const Move m = moves[i];
          const bool special =
              Promote(m) || (Piece(m) == KING && std::abs(To(m) - From(m)) == 2) ||
              (Piece(m) == PAWN && Captured(m) && To(m) == pos.ply_state[ply].ep_target_square);
          if (special && random() % 2) move = m;
        }
        const int ep = pos.ply_state[ply].ep_target_square;
        castles += Piece(move) == KING && std::abs(To(move) - From(move)) == 2;
        en_passants += Piece(move) == PAWN && Captured(move) == PAWN && To(move) == ep;
        promotions += Promote(move) != 0;
        stack->MoveMade(ply, move, side, ep);
        DoMove(pos, ply, move, side);
        path[ply] = {move, 0, ep};
        ply++;
        side = !side;
      }
      // Not every ply is looked at: the accumulators in between are caught up later.
      if (random() % 3 == 0) {
        ASSERT_TRUE(SameAsRefresh(*stack, pos, ply)) << fen << " step " << step;
      }
    }
    ASSERT_TRUE(SameAsRefresh(*stack, pos, ply)) << fen;
  }
  EXPECT_GT(castles, 0);
  EXPECT_GT(en_passants, 0);
  EXPECT_GT(promotions, 0);
  EXPECT_GT(nulls, 0);
}

}  // namespace
