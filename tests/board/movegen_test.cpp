/*
 * Tests attack queries, the capture, quiet and evasion generators, and IsMoveValid on small
 * hand-made positions. SetPosition loads the global board, ply state and side to move, which the
 * helpers then read, so it must run before them. Several tests compare coordinate text in
 * generation order, which makes that order part of what is checked. Castling and en passant depend
 * on ply_state as well as on the board, and two tests edit it directly to show this.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/evasions.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "test_support.h"

namespace {

// The generator returns the end of what it wrote, which becomes the vector's end. The copy starts
// only after both arguments are evaluated, so the buffer is already filled.
std::vector<Move> Captures(int ply = 0) {
  Move list[MAX_MOVES_PER_POSITION];
  return std::vector<Move>(list, GenCaptures(BoardState, ply, side_to_move, list));
}

std::vector<Move> Quiet(int ply = 0) {
  Move list[MAX_MOVES_PER_POSITION];
  return std::vector<Move>(list, GenQuietMoves(BoardState, ply, side_to_move, list));
}

// The tests call this only with the side to move in check, the case the evasion generator is for.
std::vector<Move> Evasions() {
  Move list[MAX_MOVES_PER_POSITION];
  return std::vector<Move>(list, GenEvasions(BoardState, 0, side_to_move, list));
}

// Keeps the generation order, so callers can test the sequence as well as the contents.
std::vector<std::string> Texts(const std::vector<Move>& moves) {
  std::vector<std::string> out;
  for (Move m : moves) out.push_back(CoordinateText(m));
  return out;
}

TEST(Attacks, QueriesOfTheCurrentPosition) {
  SetPosition(kStartFen);
  EXPECT_EQ(IsSquareAttacked(BoardState, F3, 1), 1);
  EXPECT_EQ(IsSquareAttacked(BoardState, E4, 1), 0);
  EXPECT_EQ(InCheck(BoardState, 1), 0);

  SetPosition("7k/5n2/8/8/3P4/8/8/K7 w");
  // One set holds attackers of both colours: the white pawn on d4 and the black knight on f7.
  EXPECT_EQ(AttackersOf(BoardState, E5), square_bit[D4] | square_bit[F7]);

  struct PinCase {
    const char* fen;
    int expected;
  };
  // The rook on e8 pins the bishop to e1. A bishop on e8 does not attack along the file, and a
  // pawn on e5 blocks the rook, so neither of those pins.
  const PinCase pins[] = {
      {"4r2k/8/8/8/8/8/4B3/4K3 w", 1},
      {"4b2k/8/8/8/8/8/4B3/4K3 w", 0},
      {"4r2k/8/8/4p3/8/8/4B3/4K3 w", 0},
  };
  for (const PinCase& c : pins) {
    SetPosition(c.fen);
    EXPECT_EQ(IsPinnedToKing(BoardState, 1, E2), c.expected) << c.fen;
  }

  SetPosition("7k/8/8/8/4p3/8/8/K7 b");
  EXPECT_EQ(AttackSetOf(BoardState, E4, 0), square_bit[D3] | square_bit[F3]);
  // For a pawn the side argument sets the direction, not the colour of the man on the square: the
  // black pawn on e4 gives d5 and f5 when asked as White. An empty square gives an empty set.
  EXPECT_EQ(AttackSetOf(BoardState, E4, 1), square_bit[D5] | square_bit[F5]);
  EXPECT_EQ(AttackSetOf(BoardState, E5, 0), 0ULL);
}

TEST(MoveGeneration, StartingPositionOrder) {
  SetPosition(kStartFen);
  EXPECT_TRUE(Captures().empty());
  const std::vector<std::string> quiet = Texts(Quiet());
  const std::vector<std::string> expected = {
      "g1h3", "g1f3", "b1c3", "b1a3",                                  // knights, highest square first
      "h2h4", "g2g4", "f2f4", "e2e4", "d2d4", "c2c4", "b2b4", "a2a4",  // double steps
      "h2h3", "g2g3", "f2f3", "e2e3", "d2d3", "c2c3", "b2b3", "a2a3",  // single steps
  };
  EXPECT_EQ(quiet, expected);
  // Black scans from a1 toward h8.
  SetPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq");
  EXPECT_EQ(Texts(Quiet()).front(), "b8a6");
}

TEST(MoveGeneration, PromotionsSplitBetweenTheBatches) {
  SetPosition("1r5k/P7/8/8/8/8/8/K7 w");
  // Queen promotions come with the captures even when the pawn only steps forward. The lesser
  // promotions come with the quiet moves even when they capture.
  EXPECT_EQ(Texts(Captures()), (std::vector<std::string>{"a7a8Q", "a7b8Q"}));
  const std::vector<std::string> quiet = Texts(Quiet());
  // Two target squares times three lesser pieces make six moves, which must close the quiet list.
  const std::vector<std::string> tail(quiet.end() - 6, quiet.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"a7a8R", "a7a8B", "a7a8N", "a7b8R", "a7b8B", "a7b8N"}));
  for (Move m : Captures()) {
    if (To(m) == B8) {
      EXPECT_EQ(Captured(m), ROOK);
    }
  }
}

TEST(MoveGeneration, EnPassantNeedsTheTarget) {
  SetPosition("4k3/8/8/4Pp2/8/8/8/4K3 w f6");
  ASSERT_EQ(ply_state[0].ep_target_square, F6);
  const std::vector<Move> with_target = Captures();
  ASSERT_EQ(with_target.size(), 1u);
  EXPECT_EQ(with_target[0], MakeMove(E5, F6, PAWN, PAWN));
  // The black pawn still stands on f5, so the capture vanishes only because the target is cleared.
  ply_state[0].ep_target_square = 0;
  EXPECT_TRUE(Captures().empty());
}

TEST(MoveGeneration, CastlingConditions) {
  // The two flags are the castling moves expected for the side to move, not for both sides.
  struct Case {
    const char* fen;
    bool short_castle, long_castle;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", true, true},
      {"r3k2r/8/8/8/8/8/8/R3K2R w kq", false, false},      // no rights
      {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq", false, false},  // squares occupied
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", true, true},
      {"r3k2r/8/8/8/8/5r2/8/R3K2R w KQkq", false, true},   // f1 attacked
      {"r3k2r/8/8/8/8/6r1/8/R3K2R w KQkq", false, true},   // g1 attacked
      {"r3k2r/8/8/8/8/4r3/8/R3K2R w KQkq", false, false},  // in check
      {"r3k2r/8/8/8/8/1r6/8/R3K2R w KQkq", true, true},    // b1 attacked does not matter
      {"r3k2r/8/8/8/8/2r5/8/R3K2R w KQkq", true, false},   // c1 attacked
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", true, true},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQk", true, false},
  };
  for (const Case& c : cases) {
    SetPosition(c.fen);
    const std::vector<Move> quiet = Quiet();
    const Move short_move = side_to_move ? WHITE_SHORT_CASTLE : BLACK_SHORT_CASTLE;
    const Move long_move = side_to_move ? WHITE_LONG_CASTLE : BLACK_LONG_CASTLE;
    // Testing for exactly one occurrence also catches a castling move generated twice.
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), short_move) == 1, c.short_castle) << c.fen;
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), long_move) == 1, c.long_castle) << c.fen;
    if (c.short_castle) {
      // When king-side castling is possible it must lead the quiet list.
      EXPECT_EQ(quiet.front(), short_move) << c.fen;
    }
    // The validity check must reach the same verdict as the generator, since it tests a move
    // without generating the list.
    EXPECT_EQ(IsMoveValid(BoardState, 0, side_to_move, short_move), c.short_castle ? 1 : 0) << c.fen;
    EXPECT_EQ(IsMoveValid(BoardState, 0, side_to_move, long_move), c.long_castle ? 1 : 0) << c.fen;
  }
  // A castled side (byte -4) generates no castling.
  SetPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq");
  // The value -4 is nonzero but has its two lowest bits clear, so it must not be read as holding
  // either right.
  ply_state[0].white_castle_rights = -4;
  const std::vector<Move> quiet = Quiet();
  EXPECT_EQ(std::count(quiet.begin(), quiet.end(), WHITE_SHORT_CASTLE), 0);
}

// A stored move may come from another position, so the mover, the captured type, the path and the
// rights must all fit the current board. Move 0 is never valid here.
TEST(MoveValidity, StoredMovesAgainstTheCurrentPosition) {
  SetPosition("4k3/8/8/3p4/4P3/8/8/4K1N1 w");
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(E4, D5, PAWN, PAWN)), 1);
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(E4, D5, PAWN, KNIGHT)), 0);  // captured type changed
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(E4, E5, PAWN)), 1);
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(E4, F5, PAWN)), 0);  // diagonal without a capture
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(G1, F3, KNIGHT)), 1);
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(G1, E2, KNIGHT)), 1);
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(G1, H4, KNIGHT)), 0);  // not a knight step
  EXPECT_EQ(IsMoveValid(BoardState, 0, 0, MakeMove(G1, F3, KNIGHT)), 0);  // wrong side
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, 0), 0);
  SetPosition("4k3/8/8/3p4/4P3/5N2/8/4K3 w");
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(E1, F2, KING)), 1);
  SetPosition("4k3/8/8/3p4/4P3/8/5N2/4K3 w");
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(E1, F2, KING)), 0);  // quiet move onto an own man
  EXPECT_EQ(IsMoveValid(BoardState, 0, 1, MakeMove(E1, G1, KING)), 0);  // no rights
}

TEST(Evasions, EdgeCases) {
  // Rook check on the file: e2 stays on the line, f1 bishop interposes.
  SetPosition("4r2k/8/8/8/8/8/8/3QKB2 w");
  std::vector<std::string> moves = Texts(Evasions());
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1e2"), 0);
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1d2"), 1);
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1f2"), 1);
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "f1e2"), 1);
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "d1e2"), 1);

  // Double check: only king moves.
  SetPosition("4r2k/8/8/8/8/3n4/8/2B1K3 w");
  // One capture or one block can answer only one of the two checkers.
  for (Move m : Evasions()) EXPECT_EQ(Piece(m), KING);

  // Knight check: capture it or step away, no interposition.
  SetPosition("7k/8/8/8/8/3n4/8/1R2K3 w");
  moves = Texts(Evasions());
  // The rook on b1 cannot take on d3 in one move, and no square lies between a knight and the
  // king, so its moves to b3 and d1 leave the check standing.
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "b1b3") + std::count(moves.begin(), moves.end(), "b1d1"), 0);

  // The checking pawn has just double-stepped: en passant removes it.
  SetPosition("7k/8/8/3pP3/4K3/8/8/8 w d6");
  bool found = false;
  // The capture lands on d6 while the checker stands on d5, so a generator that looked only at the
  // checker's square would miss it.
  for (Move m : Evasions()) found |= m == MakeMove(E5, D6, PAWN, PAWN);
  EXPECT_TRUE(found);

  // A pawn capturing the checker on the last rank promotes four ways.
  SetPosition("3r3k/4P3/8/8/8/8/8/3K4 w");
  std::vector<Move> promotions;
  for (Move m : Evasions())
    if (Piece(m) == PAWN) promotions.push_back(m);
  // Unlike the capture and quiet batches, evasions keep all four promotions together, queen first.
  // Pushing to e8 would not stop the check on the d-file, so it is absent.
  EXPECT_EQ(Texts(promotions), (std::vector<std::string>{"e7d8Q", "e7d8R", "e7d8B", "e7d8N"}));

  // A pinned knight may not interpose.
  SetPosition("4r2k/8/8/8/1b6/8/4N3/4K3 w");
  // The knight could block the bishop's check on c3, but leaving e2 would open the file to the
  // rook on e8.
  for (Move m : Evasions()) EXPECT_NE(Piece(m), KNIGHT);
}

}  // namespace
