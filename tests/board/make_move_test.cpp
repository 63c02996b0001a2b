/*
 * Checks that making a move updates the shared BoardState and ply_state correctly and that
 * unmaking restores both. Random games compare whole records before and after each make and unmake
 * at ply 0, then advance the root with PlayGameMove, while fixed lines pin down exact keys,
 * counters and rights. DoMove leaves the new state in the slot after the given ply, so the tests
 * read ply_state[1] after a move from ply 0. UndoMove needs the same ply, move and side as the
 * DoMove it reverses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "board/attacks.h"
#include "board/consistency.h"
#include "board/evasions.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/random.h"
#include "board/repetition.h"
#include "board/setup.h"
#include "test_support.h"

namespace {

// Compares raw bytes, so keys, counters and bitboards must come back exactly, not just the men on
// their squares.
bool SameBoard(const BoardStateRecord& a, const BoardStateRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The quiet generator continues at the end pointer the capture generator returned, so one buffer
// holds both batches and must have room for their sum.
std::vector<Move> PseudoLegal(int ply, int wtm) {
  Move list[MAX_MOVES_PER_POSITION];
  Move* end = GenCaptures(BoardState, ply, wtm, list);
  end = GenQuietMoves(BoardState, ply, wtm, end);
  return std::vector<Move>(list, end);
}

// Makes each move, keeps it if the mover's king is not in check, and takes it back, so the board
// is unchanged on return. Sorting lets lists from different generators be compared with ==.
std::vector<Move> LegalOf(int ply, int wtm, const std::vector<Move>& moves) {
  std::vector<Move> legal;
  for (Move m : moves) {
    DoMove(BoardState, ply, m, wtm);
    if (!InCheck(BoardState, wtm)) legal.push_back(m);
    UndoMove(BoardState, ply, m, wtm);
  }
  std::sort(legal.begin(), legal.end());
  return legal;
}

// Plays random games; in every position each pseudo-legal move is made and taken
// back, the position must agree with itself after the move and be restored bit for
// bit afterwards, evasions must give exactly the legal replies to check, and moves
// remembered from the previous position pass IsMoveValid only when generated here.
TEST(MakeUnmake, RandomGamesRestoreEveryField) {
  const char* starts[] = {
      kStartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ",
  };
  // The fixed seed makes every run play the same games for a given move order.
  std::mt19937 rng(12345);
  int positions = 0;
  for (int game = 0; game < 40; game++) {
    SetPosition(starts[game % 5]);
    std::vector<Move> previous;
    for (int ply = 0; ply < 120; ply++) {
      const int wtm = side_to_move;
      const std::vector<Move> moves = PseudoLegal(0, wtm);
      const BoardStateRecord before = BoardState;
      const PlyState state_before = ply_state[0];
      for (Move m : moves) {
        EXPECT_EQ(IsMoveValid(BoardState, 0, wtm, m), 1);
        DoMove(BoardState, 0, m, wtm);
        // Moves that leave the mover's own king in check skip the consistency count but are still
        // undone and compared below.
        if (!InCheck(BoardState, wtm)) {
          EXPECT_EQ(CountPositionFaults(BoardState, 1), 0);
        }
        UndoMove(BoardState, 0, m, wtm);
        ASSERT_TRUE(SameBoard(before, BoardState));
        ASSERT_EQ(std::memcmp(&state_before, &ply_state[0], sizeof state_before), 0);
      }
      // These moves were generated one half-move ago for the other side, so they act as stale
      // input. The list is empty on the first pass.
      for (Move m : previous) {
        if (IsMoveValid(BoardState, 0, wtm, m)) {
          EXPECT_NE(std::find(moves.begin(), moves.end(), m), moves.end());
        }
      }
      const std::vector<Move> legal = LegalOf(0, wtm, moves);
      if (InCheck(BoardState, wtm)) {
        Move list[MAX_MOVES_PER_POSITION];
        const std::vector<Move> evasions(list, GenEvasions(BoardState, 0, wtm, list));
        // Both lists have been through LegalOf, so order does not matter, but a missing or
        // duplicated evasion makes them differ.
        EXPECT_EQ(LegalOf(0, wtm, evasions), legal);
      }
      positions++;
      if (legal.empty()) break;
      const Move chosen = legal[rng() % legal.size()];
      PlayGameMove(BoardState, chosen, wtm);
      // The side is flipped here, after the move, because the next pass and the checks below read
      // side_to_move.
      side_to_move = !wtm;
      ASSERT_EQ(CountPositionFaults(BoardState, 0), 0);
      EXPECT_EQ(repetition_keys[side_to_move][repetition_fill[side_to_move] - 1], BoardState.hash_key);
      previous = moves;
    }
  }
  // Forty games of up to 120 positions give at most 4800, so this fails if the games end too early
  // to test much.
  EXPECT_GT(positions, 2000);
}

TEST(MakeUnmake, EnPassantCastlingAndPromotionDetails) {
  SetPosition(kStartFen);
  const uint64_t key = BoardState.hash_key;
  DoMove(BoardState, 0, MakeMove(E2, E4, PAWN), 1);
  EXPECT_EQ(ply_state[1].ep_target_square, 0);
  EXPECT_EQ(ply_state[1].fifty_count, 0);
  // No black pawn can take on e3, so no target enters the key, and the two pawn keys are the whole
  // difference.
  EXPECT_EQ(BoardState.hash_key, key ^ piece_keys[1][PAWN][E2] ^ piece_keys[1][PAWN][E4]);
  UndoMove(BoardState, 0, MakeMove(E2, E4, PAWN), 1);

  // 1. e4 d5 2. e5 f5: the target f6 enters the key; exf6 takes the f5 pawn.
  const Move line[] = {MakeMove(E2, E4, PAWN), MakeMove(D7, D5, PAWN), MakeMove(E4, E5, PAWN),
                       MakeMove(F7, F5, PAWN)};
  int wtm = 1;
  for (Move m : line) {
    PlayGameMove(BoardState, m, wtm);
    wtm = !wtm;
  }
  EXPECT_EQ(ply_state[0].ep_target_square, F6);
  uint64_t expected = 0, pawn_key = 0;
  ComputeKeys(BoardState, 0, &expected, &pawn_key);
  EXPECT_EQ(BoardState.hash_key, expected);
  const BoardStateRecord before = BoardState;
  // The captured type is given as a pawn although f6 is empty; the man removed stands on f5.
  const Move ep = MakeMove(E5, F6, PAWN, PAWN);
  DoMove(BoardState, 0, ep, 1);
  EXPECT_EQ(BoardState.board[F5], 0);
  EXPECT_EQ(BoardState.material_evaluation, before.material_evaluation + 1000);
  EXPECT_EQ(BoardState.TotalPieces, before.TotalPieces - 1);
  EXPECT_EQ(CountPositionFaults(BoardState, 1), 0);
  UndoMove(BoardState, 0, ep, 1);
  EXPECT_TRUE(SameBoard(before, BoardState));

  // O-O folds in both white castle keys and moves the rook with its keys.
  SetPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq");
  const uint64_t castle_before = BoardState.hash_key;
  DoMove(BoardState, 0, WHITE_SHORT_CASTLE, 1);
  // A side that has castled holds -4 in the search state, which tells it apart from a side that
  // merely lost its rights.
  EXPECT_EQ(ply_state[1].white_castle_rights, -4);
  EXPECT_EQ(BoardState.board[F1], ROOK);
  EXPECT_EQ(BoardState.board[H1], 0);
  EXPECT_EQ(BoardState.hash_key, castle_before ^ castle_keys[1][0] ^ castle_keys[1][1] ^
                                     piece_keys[1][KING][E1] ^ piece_keys[1][KING][G1] ^
                                     piece_keys[1][ROOK][H1] ^ piece_keys[1][ROOK][F1]);
  UndoMove(BoardState, 0, WHITE_SHORT_CASTLE, 1);
  // Rxa8 takes Black's queen-side right.
  DoMove(BoardState, 0, MakeMove(A1, A8, ROOK, ROOK), 1);
  // Rights start at 3, with 1 for the king side and 2 for the queen side. The rook leaves a1 and
  // captures on a8, so both sides drop from 3 to 1.
  EXPECT_EQ(ply_state[1].black_castle_rights, 1);
  EXPECT_EQ(ply_state[1].white_castle_rights, 1);
  EXPECT_EQ(CountPositionFaults(BoardState, 1), 0);
  UndoMove(BoardState, 0, MakeMove(A1, A8, ROOK, ROOK), 1);
  // PlayGameMove stores a castled side's byte as 0 at the root.
  PlayGameMove(BoardState, WHITE_LONG_CASTLE, 1);
  EXPECT_EQ(ply_state[0].white_castle_rights, 0);

  // Promotion with capture: counters, material and both slider unions.
  SetPosition("1n5k/P7/8/8/8/8/8/K7 w");
  const BoardStateRecord p = BoardState;
  const Move promote = MakeMove(A7, B8, PAWN, KNIGHT, QUEEN);
  DoMove(BoardState, 0, promote, 1);
  EXPECT_EQ(BoardState.white_pieces, p.white_pieces + 9);
  EXPECT_EQ(BoardState.black_pieces, p.black_pieces - 2);
  // The pawn leaves (-1000), the queen appears (+9000) and Black loses a knight (+3200), a net
  // gain of 11200 for White.
  EXPECT_EQ(BoardState.material_evaluation, p.material_evaluation - 1000 + 9000 + 3200);
  // A queen slides both ways, so its square must be set in both unions.
  EXPECT_TRUE(BoardState.bishops_queens & square_bit[B8]);
  EXPECT_TRUE(BoardState.rooks_queens & square_bit[B8]);
  UndoMove(BoardState, 0, promote, 1);
  EXPECT_TRUE(SameBoard(p, BoardState));
}

// Each list is indexed by the side to move in the stored positions. The start position goes into
// list 1, the position after Nf3 into list 0, and after e5 only the new key remains, in list 1.
TEST(MakeUnmake, PlayGameMoveKeepsTheRepetitionLists) {
  SetPosition(kStartFen);
  EXPECT_EQ(repetition_fill[1], 1);
  PlayGameMove(BoardState, MakeMove(G1, F3, KNIGHT), 1);
  EXPECT_EQ(repetition_fill[0], 1);
  EXPECT_EQ(repetition_keys[0][0], BoardState.hash_key);
  PlayGameMove(BoardState, MakeMove(E7, E5, PAWN), 0);  // a pawn move empties both lists first
  EXPECT_EQ(repetition_fill[0], 0);
  EXPECT_EQ(repetition_fill[1], 1);
}

}  // namespace
