// The fast forms of the board's questions against the plain forms they replace,
// over many positions reached by random play: pins, the legality shortcut, the
// exchange evaluation, the slider sets from the plain occupancy and the guessed
// key of a child; and the king-distance table against its arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "board/attacks.h"
#include "board/exchange.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "eval/masks.h"
#include "test_support.h"

namespace {

// Calls visit(ply, side) on every position of random games from the start texts,
// kept on the live position with DoMove; about count positions in all.
template <typename Visit>
void ForRandomPositions(int count, Visit visit) {
  const char* const starts[] = {
      kStartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w",
  };
  constexpr int kPlies = 60;
  uint64_t state = 0x5eed18;
  auto next = [&state]() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  int visited = 0;
  while (visited < count) {
    for (const char* start : starts) {
      SetPosition(start);
      ply_state[1] = ply_state[0];
      Side side = side_to_move;
      Move played[kPlies + 1];
      int ply = 1;
      for (; ply <= kPlies; ply++) {
        visit(ply, side);
        visited++;
        Move moves[MAX_MOVES_PER_POSITION];
        Move* end = GenQuietMoves(BoardState, ply, side, GenCaptures(BoardState, ply, side, moves));
        std::vector<Move> legal;
        for (Move* m = moves; m < end; m++) {
          DoMove(BoardState, ply, *m, side);
          if (!InCheck(BoardState, side)) legal.push_back(*m);
          UndoMove(BoardState, ply, *m, side);
        }
        if (legal.empty()) break;
        played[ply] = legal[next() % legal.size()];
        DoMove(BoardState, ply, played[ply], side);
        side = !side;
      }
      // Back to the start along the same moves, which also exercises UndoMove.
      for (ply--; ply >= 1; ply--) {
        side = !side;
        UndoMove(BoardState, ply, played[ply], side);
      }
    }
  }
}

TEST(FastForms, PinsAndTheLegalityShortcutAgreeWithTheFullTests) {
  EnsureTables();
  int shortcut = 0;
  int tested = 0;
  ForRandomPositions(100000, [&](int ply, Side side) {
    for (Side s : {side, static_cast<Side>(!side)}) {
      Bitboard pinned = 0;
      for (int square = 0; square < 64; square++)
        if ((SideOccupied(BoardState, s) & square_bit[square]) && square != KingSquare(BoardState, s) &&
            IsPinnedToKing(BoardState, s, square))
          pinned |= square_bit[square];
      ASSERT_EQ(PinnedMen(BoardState, s), pinned);
    }
    if (InCheck(BoardState, side)) return;
    const Bitboard pinned = PinnedMen(BoardState, side);
    Move moves[MAX_MOVES_PER_POSITION];
    Move* end = GenQuietMoves(BoardState, ply, side, GenCaptures(BoardState, ply, side, moves));
    for (Move* m = moves; m < end; m++) {
      const bool may_expose = MayExposeKing(*m, pinned, ply_state[ply].ep_target_square);
      DoMove(BoardState, ply, *m, side);
      const bool exposed = InCheck(BoardState, side) != 0;
      UndoMove(BoardState, ply, *m, side);
      ASSERT_TRUE(may_expose || !exposed) << "move " << *m;
      (may_expose ? tested : shortcut)++;
    }
  });
  // Most moves take the shortcut, and the rest include real exposures.
  EXPECT_GT(shortcut, 4 * tested);
}

// Every pseudo-legal move that is not special, in positions where the enemy king
// is not attacked: GivesCheck against the king test after the move.
TEST(FastForms, CheckSquaresAgreeWithTheKingTestAfterTheMove) {
  EnsureTables();
  int checks = 0;
  int discovered = 0;
  ForRandomPositions(100000, [&](int ply, Side side) {
    if (IsSquareAttacked(BoardState, KingSquare(BoardState, !side), side)) return;
    CheckSquares c;
    FindCheckSquares(BoardState, side, c);
    Move moves[MAX_MOVES_PER_POSITION];
    Move* end = GenQuietMoves(BoardState, ply, side, GenCaptures(BoardState, ply, side, moves));
    for (Move* m = moves; m < end; m++) {
      if (IsSpecialMove(*m, ply_state[ply].ep_target_square)) continue;
      const bool predicted = GivesCheck(*m, c);
      DoMove(BoardState, ply, *m, side);
      const bool checked = IsSquareAttacked(BoardState, KingSquare(BoardState, !side), side) != 0;
      UndoMove(BoardState, ply, *m, side);
      ASSERT_EQ(predicted, checked) << "move " << *m;
      checks += checked;
      discovered += checked && !(c.direct[Piece(*m)] & square_bit[To(*m)]);
    }
  });
  EXPECT_GT(checks, 10000);
  EXPECT_GT(discovered, 100);
}

// The guessed key of the child is the key DoMove makes, except after castling, a
// move that gives up castling rights, an en-passant capture and a push that
// opens an en-passant capture.
TEST(FastForms, KeyAfterMoveIsTheKeyOfTheChildForOrdinaryMoves) {
  EnsureTables();
  int ordinary = 0;
  int special = 0;
  ForRandomPositions(100000, [&](int ply, Side side) {
    Move moves[MAX_MOVES_PER_POSITION];
    Move* end = GenQuietMoves(BoardState, ply, side, GenCaptures(BoardState, ply, side, moves));
    for (Move* m = moves; m < end; m++) {
      const uint64_t guess = KeyAfterMove(BoardState, ply, *m, side);
      const bool castling = Piece(*m) == KING && (From(*m) - To(*m) == 2 || To(*m) - From(*m) == 2);
      const bool en_passant = Piece(*m) == PAWN && Captured(*m) == PAWN && !BoardState.board[To(*m)];
      DoMove(BoardState, ply, *m, side);
      const bool opens_en_passant = ply_state[ply + 1].ep_target_square != 0;
      const bool rights_lost = ply_state[ply + 1].white_castle_rights != ply_state[ply].white_castle_rights ||
                               ply_state[ply + 1].black_castle_rights != ply_state[ply].black_castle_rights;
      if (castling || en_passant || opens_en_passant || rights_lost) special++;
      else {
        ASSERT_EQ(guess, BoardState.hash_key) << "move " << *m;
        ordinary++;
      }
      UndoMove(BoardState, ply, *m, side);
    }
  });
  EXPECT_GT(ordinary, 1000000);
  EXPECT_GT(special, 1000);
}

TEST(FastForms, ExchangeScoresAgreeWithTheFirstForm) {
  EnsureTables();
  int64_t compared = 0;
  int losing = 0;
  ForRandomPositions(100000, [&](int ply, Side side) {
    // The moves of both sides: captures, and quiet moves to empty squares that
    // may be defended.
    for (Side s : {side, static_cast<Side>(!side)}) {
      Move moves[MAX_MOVES_PER_POSITION];
      Move* end = GenQuietMoves(BoardState, ply, s, GenCaptures(BoardState, ply, s, moves));
      for (Move* m = moves; m < end; m++) {
        const int fast = ExchangeScore(BoardState, From(*m), To(*m), s);
        ASSERT_EQ(fast, ExchangeScoreByLines(BoardState, From(*m), To(*m), s)) << "move " << *m;
        losing += fast < 0;
        compared++;
      }
    }
  });
  EXPECT_GT(compared, 3000000);
  EXPECT_GT(losing, 100000);
}

// The slider sets on every square of every position, and of random occupancies
// (the rotated boards built to match), against the rotated look-ups.
TEST(FastForms, SliderSetsAgreeWithTheRotatedLookups) {
  EnsureTables();
  auto compare_all_squares = [] {
    for (int s = 0; s < 64; s++) {
      ASSERT_EQ(BishopAttacks(BoardState, s), BishopAttacksRotated(BoardState, s)) << "bishop on " << s;
      ASSERT_EQ(RookAttacks(BoardState, s), RookAttacksRotated(BoardState, s)) << "rook on " << s;
      ASSERT_EQ(
          CountSquares(BishopAttacks(BoardState, s)),
          mobility_rl45[s][DiagonalL45Byte(BoardState, s)] + mobility_rr45[s][DiagonalR45Byte(BoardState, s)]);
    }
  };
  ForRandomPositions(100000, [&](int, Side) { compare_all_squares(); });

  const BoardStateRecord saved = BoardState;
  uint64_t state = 0x511de5;
  for (int i = 0; i < 100000; i++) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Sparse and dense boards alike: each square kept with a chance of 1/2 or 1/4.
    const Bitboard occupied = (i & 1) ? state : state & (state >> 32 | state << 32);
    BoardState.white_occupied = occupied;
    BoardState.black_occupied = 0;
    BoardState.rotated_occ_l90 = BoardState.rotated_occ_l45 = BoardState.rotated_occ_r45 = 0;
    for (int s = 0; s < 64; s++) {
      if (!(occupied & square_bit[s])) continue;
      BoardState.rotated_occ_l90 |= square_bit_rl90[s];
      BoardState.rotated_occ_l45 |= square_bit_rl45[s];
      BoardState.rotated_occ_r45 |= square_bit_rr45[s];
    }
    compare_all_squares();
    if (HasFatalFailure()) break;
  }
  static_cast<BoardStateRecord&>(BoardState) = saved;
}

TEST(FastForms, DistanceTableIsTheKingDistance) {
  for (int a = 0; a < 64; a++)
    for (int b = 0; b < 64; b++) ASSERT_EQ(Distance(a, b), DistanceByArithmetic(a, b)) << a << " " << b;
  EXPECT_EQ(Distance(A1, H8), 7);
  EXPECT_EQ(Distance(E4, F6), 2);
}

}  // namespace
