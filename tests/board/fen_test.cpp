#include "board/fen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/consistency.h"
#include "board/repetition.h"
#include "board/setup.h"
#include "search/killers.h"
#include "search/worker.h"
#include "test_support.h"

namespace {

// Sets up text and returns what the set-up printed.
std::string LoadAndCapture(const std::string& text) {
  EnsureTables();
  testing::internal::CaptureStdout();
  LoadFenText(text.c_str(), 0);
  return testing::internal::GetCapturedStdout();
}

TEST(LoadFen, ReadsTheDialect) {
  EXPECT_EQ(LoadAndCapture("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"), "");
  EXPECT_EQ(side_to_move, 0);
  EXPECT_EQ(ply_state[0].white_castle_rights, 3);
  EXPECT_EQ(ply_state[0].black_castle_rights, 3);
  EXPECT_EQ(ply_state[0].ep_target_square, 0);  // no black pawn can take on e3
  const uint64_t key = BoardState.hash_key;

  // A full FEN's dash and move counters are each reported and otherwise ignored.
  EXPECT_EQ(LoadAndCapture("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"),
            "position ok, color/castle/enpassant is bad.\n");
  EXPECT_EQ(BoardState.hash_key, key);

  EXPECT_EQ(LoadAndCapture("8/8/8/8/8/8/8/K6k/ w"), "");
  EXPECT_EQ(BoardState.board[A1], KING);
  EXPECT_EQ(BoardState.board[H1], -KING);
  EXPECT_EQ(side_to_move, 1);

  // The help text's example: empty ranks as bare slashes, a trailing slash.
  EXPECT_EQ(LoadAndCapture("K2R/PPP////q/5ppp/7k/ b"), "");
  EXPECT_EQ(BoardState.board[A8], KING);
  EXPECT_EQ(BoardState.board[D8], ROOK);
  EXPECT_EQ(BoardState.board[A3], -QUEEN);
  EXPECT_EQ(BoardState.board[H1], -KING);
  EXPECT_EQ(side_to_move, 0);
}

TEST(LoadFen, RejectsOverfullRanksAndKeepsThePosition) {
  LoadAndCapture(kStartFen);
  const uint64_t key = BoardState.hash_key;
  EXPECT_EQ(LoadAndCapture("ppppppppp/8/8/8/8/8/8/K6k w"), "more than 8 squares on one rank\n");
  EXPECT_EQ(BoardState.hash_key, key);
  EXPECT_EQ(LoadAndCapture("8p/8/8/8/8/8/8/K6k w"), "more than 8 squares on one rank\n");
  EXPECT_EQ(BoardState.hash_key, key);
  // A "9" is no digit of the field: it ends the placement, and the side comes next.
  EXPECT_EQ(LoadAndCapture("k7/8/8/8/8/8/8/K79 w"), "");
  EXPECT_EQ(BoardState.board[A1], KING);
  EXPECT_EQ(LoadAndCapture("4k3/8/8/8/8/8/8/4K3 x"), "side to move is bad\n");
  EXPECT_EQ(side_to_move, 0);
  // Positions without exactly one king a side are refused and change nothing.
  LoadAndCapture(kStartFen);
  const uint64_t start_key = BoardState.hash_key;
  for (const char* text : {"8/8/8/8/8/8/8/8 w", "4k3/8/8/8/8/8/8/8 w", "4k3/8/8/8/8/8/8/3KK3 w"}) {
    EXPECT_EQ(LoadAndCapture(text), "each side must have exactly one king\n") << text;
    EXPECT_EQ(BoardState.hash_key, start_key) << text;
  }
}

TEST(LoadFen, ImpossiblePositionsAreRefusedAndChangeNothing) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case refused[] = {
      // Sixteen queens would overflow the material counters.
      {"QQQQQQQQ/QQQQQQQQ/k7/8/8/8/8/K7 w", "more men than a game can have\n"},
      {"k7/8/8/8/8/8/PPPPPPP1/QQQQQQQK w", "more men than a game can have\n"},
      {"k7/pppppppp/p7/8/8/8/8/K7 w", "more men than a game can have\n"},
      // A pawn where none can stand: either colour, first or last rank.
      {"k7/8/8/8/8/8/8/P6K w", "a pawn stands on the first or last rank\n"},
      {"k6P/8/8/8/8/8/8/7K w", "a pawn stands on the first or last rank\n"},
      {"k7/8/8/8/8/8/8/K6p b", "a pawn stands on the first or last rank\n"},
      {"p6k/8/8/8/8/8/8/7K b", "a pawn stands on the first or last rank\n"},
      // The side to move could capture the king: by a rook, a pawn, a knight, a king.
      {"4k3/8/8/8/8/8/4R3/4K3 w", "the side not to move is in check\n"},
      {"4k3/3P4/8/8/8/8/8/4K3 w", "the side not to move is in check\n"},
      {"4k3/8/8/8/8/8/3p4/4K3 b", "the side not to move is in check\n"},
      {"4k3/8/8/8/8/5n2/8/4K3 b", "the side not to move is in check\n"},
      {"8/8/8/8/8/8/8/Kk6 w", "the side not to move is in check\n"},
  };
  for (const Case& c : refused) {
    LoadAndCapture(kStartFen);
    const uint64_t key = BoardState.hash_key;
    EXPECT_EQ(LoadAndCapture(c.text), c.message) << c.text;
    EXPECT_EQ(BoardState.hash_key, key) << c.text;
    EXPECT_EQ(side_to_move, 1) << c.text;
  }
  // Legal near misses: promoted queens and no pawns, eight promotions, a check on the side to
  // move, a blocked rook, a pawn attacking away from the king.
  for (const char* text : {"k7/8/8/8/8/8/8/1QQQQQQK w", "k7/8/8/8/QQQQQQQQ/8/8/RRNNBBQK b",
                           "4k3/8/8/8/8/8/4R3/4K3 b", "4k3/4p3/8/8/8/8/4R3/4K3 w", "3k4/3P4/8/8/8/8/8/4K3 w"}) {
    EXPECT_EQ(LoadAndCapture(text), "") << text;
    EXPECT_EQ(CountPositionFaults(BoardState, 0), 0) << text;
  }
}

TEST(LoadFen, CastlingFlagsAreCheckedAgainstTheBoard) {
  EXPECT_EQ(LoadAndCapture("r3k2r/8/8/8/8/8/8/R3K3 b KQkq"),
            "ERROR-- castling status does not match board position\n");
  EXPECT_EQ(BoardState.board[H1], ROOK);  // the standard position replaces it
  EXPECT_EQ(BoardState.TotalPieces, 32);
  EXPECT_EQ(side_to_move, 0);  // the side parsed is kept

  // A king away from its home square cannot hold rights either.
  EXPECT_EQ(LoadAndCapture("r3k2r/8/8/8/8/8/8/R2K3R w KQ"),
            "ERROR-- castling status does not match board position\n");

  LoadAndCapture("4k3/8/8/8/8/8/8/R3K2R w");
  EXPECT_EQ(ply_state[0].white_castle_rights, 0);
  LoadAndCapture("4k3/8/8/8/8/8/8/R3K2R w KK");
  EXPECT_EQ(ply_state[0].white_castle_rights, 2);  // a repeated flag adds again
}

TEST(LoadFen, ConfiguredInitialTextFallsBackToTheStandardPosition) {
  EnsureTables();
  std::snprintf(initial_position_text, sizeof initial_position_text, "4k3/8/8/8/8/8/8/4K3 w KQ\n");
  testing::internal::CaptureStdout();
  InitialPosition();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR-- castling status does not match board position\n");
  EXPECT_EQ(BoardState.TotalPieces, 32);
  initial_position_text[0] = '\0';
}

TEST(LoadFen, EnPassantTargetOrDoubleSteppedPawnSquare) {
  struct Case {
    const char* fen;
    int target;
  };
  const Case cases[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w d6", D6},  // the target square
      {"4k3/8/8/3pP3/8/8/8/4K3 w d5", D6},  // the square of the pawn that moved
      {"4k3/8/8/8/3Pp3/8/8/4K3 b d3", D3},  {"4k3/8/8/8/3Pp3/8/8/4K3 b d4", D3},
      {"4k3/8/8/3p4/8/4P3/8/4K3 w d6", 0},   // no white pawn can take
      {"4k3/8/8/4P3/8/8/8/4K3 w d6", 0},     // no pawn made the double step
      {"4k3/3p4/8/3pP3/8/8/8/4K3 w d6", 0},  // the start square is not empty
      {"4k3/8/8/P6p/8/8/8/4K3 w h6", 0},     // no wrap across the board edge
  };
  for (const Case& c : cases) {
    LoadAndCapture(c.fen);
    EXPECT_EQ(ply_state[0].ep_target_square, c.target) << c.fen;
  }
}

TEST(LoadFen, ResetsGameStateAndTheRepetitionLists) {
  EnsureTables();
  ClassicOrdering& ordering = MainWorker().classic;
  ordering.killer_first[3] = 1234;
  ordering.history_score[1][100] = 7;
  LoadAndCapture("4k3/8/8/8/8/8/8/4K3 b");
  EXPECT_EQ(ordering.killer_first[3], 0u);
  EXPECT_EQ(ordering.history_score[1][100], 0);
  EXPECT_EQ(repetition_fill[0], 1);
  EXPECT_EQ(repetition_fill[1], 0);
  EXPECT_EQ(repetition_keys[0][0], BoardState.hash_key);
  EXPECT_EQ(ply_state[0].fifty_count, 0);
}

TEST(WriteFen, RoundTripsThroughTheReader) {
  const char* positions[] = {
      kStartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
      "4k3/8/8/3pP3/8/8/8/4K3 w d6",
      "4k3/8/8/8/3Pp3/8/8/4K3 b d3",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
  };
  for (const char* text : positions) {
    LoadAndCapture(text);
    const uint64_t key = BoardState.hash_key;
    const int target = ply_state[0].ep_target_square;
    char written[128];
    WriteFen(written, side_to_move, 1);
    LoadAndCapture(written);
    EXPECT_EQ(BoardState.hash_key, key) << written;
    EXPECT_EQ(ply_state[0].ep_target_square, target) << written;
  }
  LoadAndCapture("4k3/8/8/3pP3/8/8/8/4K3 w d6");
  char written[128];
  WriteFen(written, side_to_move, 1);
  EXPECT_STREQ(written, "4k3/8/8/3pP3/8/8/8/4K3 w  d6");
  WriteFen(written, side_to_move, 0);
  EXPECT_STREQ(written, "4k3/8/8/3pP3/8/8/8/4K3 w d6");
}

TEST(LoadFen, ReadsOneLineFromAStream) {
  EnsureTables();
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("4k3/8/8/8/8/8/8/4K2R w K\nnext line\n", f);
  std::rewind(f);
  LoadFen(f, 0);
  EXPECT_EQ(ply_state[0].white_castle_rights, 1);
  char rest[32];
  ASSERT_NE(std::fgets(rest, sizeof rest, f), nullptr);
  EXPECT_STREQ(rest, "next line\n");
  std::fclose(f);
}

}  // namespace
