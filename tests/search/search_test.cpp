#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>

#include "../eval/eval_support.h"
#include "board/attacks.h"
#include "board/consistency.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "driver/console_report.h"
#include "eval/evaluate.h"
#include "mate_oracle.h"
#include "search/alphabeta.h"
#include "search/draw.h"
#include "search/quiesce.h"
#include "search/root.h"
#include "search/root_line.h"
#include "search/threads.h"
#include "search_fixture.h"

namespace {

class IterateTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    saved_fixed_draw_ = fixed_draw_score;
    saved_draw_ = draw_score;
    fixed_draw_score = 1;
    draw_score = 0;
  }
  void TearDown() override {
    fixed_draw_score = saved_fixed_draw_;
    draw_score = saved_draw_;
    SearchTest::TearDown();
  }

 private:
  int saved_fixed_draw_ = 0;
  int saved_draw_ = 0;
};

struct MateProblem {
  const char* fen;
  int moves;  // mate in this many moves of the side to move
};

const MateProblem kMateProblems[] = {
    {"7k/8/8/8/8/8/R7/1R4K1 w", 2},
    {"1k6/8/1K6/8/8/8/8/2Q5 w", 2},
    {"2k5/8/8/8/8/8/8/R3K2R w KQ", 3},
    {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w", 3},
    {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq", 3},
};

TEST_F(IterateTest, FindsMatesWithinTwoPliesOfTheirLength) {
  for (const MateProblem& p : kMateProblems) {
    ResetSearchState();
    const int side = Load(p.fen);
    ASSERT_TRUE(mate_oracle::MatesWithin(side, p.moves, 1)) << p.fen;
    ASSERT_FALSE(mate_oracle::MatesWithin(side, p.moves - 1, 1)) << p.fen;
    const int plies = 2 * p.moves - 1;
    const int score = SearchToDepth(p.fen, plies + 2);
    EXPECT_EQ(score, MATE - plies - 1) << p.fen;
    const Move best = BestMove();
    Load(p.fen);
    EXPECT_TRUE(mate_oracle::MoveMatesWithin(best, side, p.moves, 1))
        << p.fen << " plays " << FormatMove(best, side);
    EXPECT_LE(last_search.depth, plies + 2) << p.fen;
    CheckPosition(BoardState, 0, 0, "mate problems", last_search.nodes);
  }
}

TEST_F(IterateTest, SameSearchGivesTheSameNodesMoveAndScore) {
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq";
  const int score1 = SearchToDepth(fen, 6);
  const uint64_t nodes1 = W().counters.nodes_full, qnodes1 = W().counters.nodes_quiescence;
  const Move move1 = BestMove();
  EXPECT_GT(nodes1, 1000u);
  ResetSearchState();
  const int score2 = SearchToDepth(fen, 6);
  EXPECT_EQ(score1, score2);
  EXPECT_EQ(nodes1, W().counters.nodes_full);
  EXPECT_EQ(qnodes1, W().counters.nodes_quiescence);
  EXPECT_EQ(move1, BestMove());
  EXPECT_EQ(last_search.depth, 6);
  // The search leaves the position as it found it.
  CheckPosition(BoardState, 0, 0, "determinism", last_search.nodes);
  EXPECT_EQ(BoardState.hash_key, (Load(fen), BoardState.hash_key));
}

TEST_F(IterateTest, NoMoveAndOnlyMoveNeedNoSearch) {
  verbose_level = 2;
  testing::internal::CaptureStdout();
  EXPECT_EQ(SearchToDepth("7k/6Q1/6K1/8/8/8/8/8 b", 4), 1 - MATE);  // checkmated
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "              depth   time   score    variation\n"
            "                                      (no moves)\n");
  EXPECT_EQ(last_search.line.line_end, 0);
  EXPECT_EQ(SearchToDepth("7k/5Q2/6K1/8/8/8/8/8 b", 4), 0);  // stalemate: the draw value
  EXPECT_EQ(W().counters.nodes_full, 1u);

  // Only one legal move: no search, and a remembered mate moves two plies on.
  last_search_score = MATE - 5;
  testing::internal::CaptureStdout();
  EXPECT_EQ(SearchToDepth("k7/8/1K6/8/8/8/8/1R6 b", 4), MATE - 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "              depth   time   score    variation\n"
            "                       (only move)    Kb8\n");
  EXPECT_EQ(BestMove(), MakeMove(A8, B8, KING));
  EXPECT_EQ(W().counters.nodes_full, 1u);
  last_search_score = 1234;
  SearchToDepth("k7/8/1K6/8/8/8/8/1R6 b", 4);
  EXPECT_EQ(last_search_score, 1234);
}

TEST_F(IterateTest, BareMinorsAreDrawnInsideTheSearch) {
  // Knight against bishop: every interior node is a draw, so the root scores 0.
  EXPECT_EQ(SearchToDepth("4k3/8/3b4/8/8/4N3/8/4K3 w", 4), 0);
  // Bishop and knight against a lone king are searched and stay winning.
  EXPECT_GT(SearchToDepth("4k3/8/8/8/8/4N3/3B4/4K3 w", 4), 2000);
}

TEST_F(IterateTest, IterationLinesFollowTheirFormat) {
  noise_nodes = 0;
  verbose_level = 3;
  testing::internal::CaptureStdout();
  SearchToDepth("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq", 4);
  const std::string out = testing::internal::GetCapturedStdout();
  noise_nodes = 10000;
  EXPECT_NE(out.find("\n              depth   time   score    variation (1)\n"), std::string::npos) << out;
  // Iteration ends: depth, six-character time, eight-character score, the line.
  const std::regex end_line(
      "\n               [ 1-9][0-9]-> [ 0-9:.]{6}[ -][ 0-9.+a-zA-Z-]{7}    [^ \n][^\n]*\n");
  int ends = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), end_line); it != std::sregex_iterator(); ++it)
    ends++;
  EXPECT_EQ(ends, 4) << out;
  EXPECT_NE(out.find("\n                4->   "), std::string::npos) << out;
}

TEST_F(IterateTest, NoiseLevelHoldsBackLinesOfSmallSearches) {
  verbose_level = 9;
  testing::internal::CaptureStdout();
  SearchToDepth("4k3/8/8/8/8/8/4P3/4K3 w", 2);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("1->"), std::string::npos) << out;
  EXPECT_EQ(out.find("                1 "), std::string::npos) << out;
  EXPECT_NE(out.find("variation (1)"), std::string::npos);
  EXPECT_NE(out.find("              time:"), std::string::npos);
}

TEST_F(IterateTest, LongLinesWrapAtTheFirstBlankFromColumn34) {
  verbose_level = 2;
  const std::string text = " e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O";
  testing::internal::CaptureStdout();
  PrintWrappedLine(text.c_str());
  // The header before the text is 37 columns wide, so the moves of both pieces
  // start in column 38: the blank at the cut is dropped.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7\n"
            "                                      Re1 b5 Bb3 d6 c3 O-O\n");
  testing::internal::CaptureStdout();
  PrintWrappedLine(" e4 e5");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " e4 e5\n");
}

TEST_F(IterateTest, RootListIsLegalOrderedAndKeepsThePreviousBestFirst) {
  // White's king is attacked by the rook on d2; only legal moves reach the list.
  const int side = Load("4k3/8/8/8/8/8/3r4/R3K3 w Q");
  Worker& w = ReadyWorker(side);
  BuildRootMoves(w, side);
  const std::vector<Move> legal = mate_oracle::LegalMoves(side, 1);
  EXPECT_EQ(RootMoveCount(w), static_cast<int>(legal.size()));
  // Taking the loose rook is the best one-ply score.
  EXPECT_EQ(w.move_list_start[1][0], MakeMove(E1, D2, KING, ROOK));
  // The previous principal move goes first whatever its score.
  Limits().seed.line_end = 1;
  Limits().seed.path[1] = MakeMove(A1, A8, ROOK);
  BuildRootMoves(w, side);
  EXPECT_EQ(w.move_list_start[1][0], MakeMove(A1, A8, ROOK));
}

TEST_F(IterateTest, ASearchAbandonedBeforeAnyRootMoveHandsBackARootMove) {
  // The line an earlier search of another position left behind.
  W().principal_line[1].path[1] = MakeMove(G1, F3, KNIGHT);
  W().principal_line[1].line_end = 1;
  const int side = Load("7k/8/8/8/8/8/8/K7 w");
  // The book's own list of one move: the root phase ends such a search at once.
  Move moves[MAX_MOVES_PER_POSITION];
  OrderedRootMoves(BoardState, side, Limits(), moves);
  SearchLimits limits = GameSearchLimits();
  limits.kind = SEARCH_BOOK;
  limits.root_moves[0] = moves[0];
  limits.root_move_count = 1;
  SearchGame(side, limits);
  EXPECT_EQ(BestMove(), moves[0]);
  EXPECT_EQ(last_search.line.line_end, 1);
}

TEST_F(IterateTest, TraceListsTheRootMovesFiveToARow) {
  const struct {
    const char* fen;
    const char* rows;  // the listing with every key and score replaced by #
  } kCases[] = {
      {"7k/8/8/8/8/8/7P/K7 w", "produced 5 moves at root\nKb2/#/#  Ka2/#/#  Kb1/#/#  h4/#/#  h3/#/#  \n"},
      {"7k/8/8/8/8/8/8/K7 w", "produced 3 moves at root\nKb2/#/#  Ka2/#/#  Kb1/#/#  \n"},
  };
  trace_depth = 1;
  for (const auto& c : kCases) {
    const int side = Load(c.fen);
    testing::internal::CaptureStdout();
    BuildRootMoves(ReadyWorker(side), side);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::regex_replace(out, std::regex("-?[0-9]+/-?[0-9]+  "), "#/#  "), c.rows) << c.fen;
  }
  trace_depth = 0;
}

TEST_F(IterateTest, RootMovesThatLeaveAManEnPriseRankBelowTheOthers) {
  // The pawn on d5 attacks the knight: every king move leaves it to be taken.
  const int side = Load("4k3/8/8/3p4/4N3/8/8/4K3 w");
  Worker& w = ReadyWorker(side);
  BuildRootMoves(w, side);
  int lowest_knight_key = 1 << 30, highest_king_key = -(1 << 30);
  for (int i = 0; i < RootMoveCount(w); i++) {
    const Move m = w.move_list_start[1][i];
    if (Piece(m) == KNIGHT) lowest_knight_key = std::min(lowest_knight_key, w.sort_scratch[i]);
    if (Piece(m) == KING) highest_king_key = std::max(highest_king_key, w.sort_scratch[i]);
  }
  EXPECT_LT(highest_king_key + 2000, lowest_knight_key);
  EXPECT_EQ(SquareExchangeScore(BoardState, E4, BLACK), 3200);
  EXPECT_EQ(SquareExchangeScore(BoardState, E1, BLACK), 0);
}

TEST_F(IterateTest, UnderPromotionsRankHalfAPawnBelowTheQueen) {
  const int side = Load("8/1P5k/8/8/8/8/8/K7 w");
  Worker& w = ReadyWorker(side);
  BuildRootMoves(w, side);
  int queen = -1, knight = -1;
  for (int i = 0; i < RootMoveCount(w); i++) {
    const Move m = w.move_list_start[1][i];
    if (Promote(m) == QUEEN) queen = i;
    if (Promote(m) == KNIGHT) knight = i;
  }
  ASSERT_EQ(queen, 0);
  ASSERT_GT(knight, 0);
}

TEST_F(IterateTest, QuiescenceGuardsAndStandPat) {
  // The ply limit answers beta at once.
  Load("4k3/8/8/8/8/8/4P3/4K3 w");
  EXPECT_EQ(QSearch(ReadyWorker(WHITE), -5, 5, WHITE, MAXPLY - 1), 5);
  // A king left en prise refutes the move that allowed it: Black steps along the
  // rook's file.
  Load("4k3/8/8/8/8/8/8/4RK2 b");
  Worker& w = ReadyWorker(BLACK);
  DoMove(w.pos, 1, MakeMove(E8, E7, KING), BLACK);
  EXPECT_EQ(QSearch(w, 40000, 50000, WHITE, 2), 50000);
  // A quiet position: stand pat decides, and the line is only touched when raised.
  Load("4k3/8/8/8/8/8/4P3/4K3 w");
  ReadyWorker(WHITE);
  const int stand = EvaluatePosition(w.pos, w.eval, 2, WHITE, -MATE, MATE);
  w.principal_line[1].line_end = 9;
  EXPECT_EQ(QSearch(w, stand, stand + 100, WHITE, 2), stand);
  EXPECT_EQ(w.principal_line[1].line_end, 9);
  EXPECT_EQ(QSearch(w, stand - 100, stand, WHITE, 2), stand);
  w.ply_move[1] = MakeMove(E1, E2, KING);
  EXPECT_EQ(QSearch(w, stand - 100, stand + 100, WHITE, 2), stand);
  EXPECT_EQ(w.principal_line[1].line_end, 1);
  EXPECT_EQ(w.principal_line[1].path[1], w.ply_move[1]);
}

TEST_F(IterateTest, QuiescenceWinsHangingMaterialAndSkipsLosingCaptures) {
  // The rook takes the loose queen; the queen does not take the defended pawn.
  const int side = Load("4k3/8/4p3/3p3q/8/8/8/3QK2R w K");
  Worker& w = ReadyWorker(side);
  w.ply_move[1] = 0;
  const int value = QSearch(w, -MATE, MATE, side, 2);
  EXPECT_GT(value, 5000);
  ASSERT_GE(w.principal_line[1].line_end, 2);
  EXPECT_EQ(Captured(w.principal_line[1].path[2]), QUEEN);
  EXPECT_EQ(To(w.principal_line[1].path[2]), H5);
  CheckPosition(w.pos, 0, 0, "quiescence", WorkerNodes(w));
}

}  // namespace

namespace {

TEST_F(IterateTest, BogusMovesOfThePreviousLineAreReportedAndSkipped) {
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq";
  const int side = Load(fen);
  const uint64_t key = BoardState.hash_key;
  last_line.path[1] = MakeMove(E1, G1, KING);    // O-O, valid
  last_line.path[2] = MakeMove(F4, E5, BISHOP);  // no bishop stands on f4
  last_line.path[3] = MakeMove(D2, D3, PAWN);
  last_line.line_end = 3;
  last_line.line_depth = 2;
  last_line_score = 100;
  fixed_depth = 4;
  testing::internal::CaptureStdout();
  SearchGame(side, GameSearchLimits());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\ninstalling bogus move...ply=2\ninstalling Bf4e5\n"), std::string::npos) << out;
  EXPECT_EQ(CountPositionFaults(BoardState, 0), 0);
  EXPECT_EQ(CountPositionFaults(W().pos, 0), 0);
  EXPECT_EQ(BoardState.hash_key, key);
  EXPECT_EQ(W().pos.hash_key, key);
  EXPECT_EQ(last_search.depth, 4);  // resumed at iteration 3
  EXPECT_NE(BestMove(), 0u);
}

TEST_F(IterateTest, SelfPlayGameStaysConsistentToItsEnd) {
  Load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
  int plies = 0;
  for (; plies < 160; plies++) {
    const int side = side_to_move;
    fixed_depth = 3;
    last_line.line_end = 0;
    last_line.line_depth = 0;
    SearchGame(side, GameSearchLimits());
    const Move move = BestMove();
    if (!move) break;  // mated or stalemated
    ASSERT_TRUE(IsMoveValid(BoardState, 0, side, move));
    PlayGameMove(BoardState, move, side);
    side_to_move = !side;
    ASSERT_EQ(CountPositionFaults(BoardState, 0), 0) << "after ply " << plies;
    if (IsGameRepetition(BoardState, side_to_move)) break;
  }
  EXPECT_GT(plies, 10);
}

}  // namespace

namespace {

TEST_F(IterateTest, SearchOnlyMoveRestrictsOrExcludesARootMove) {
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq";
  const Move a3 = MakeMove(A2, A3, PAWN);
  auto search_with = [&](int only) {
    const int side = Load(fen);
    SearchLimits limits = GameSearchLimits();
    limits.depth = 3;
    limits.only_move = only;
    SearchGame(side, limits);
  };
  search_with(static_cast<int>(a3));
  EXPECT_EQ(BestMove(), a3);
  ResetSearchState();
  search_with(0);
  const Move free_choice = BestMove();
  ResetSearchState();
  search_with(-static_cast<int>(free_choice));
  EXPECT_NE(BestMove(), free_choice);
  EXPECT_NE(BestMove(), 0u);
}

TEST_F(IterateTest, RootRestrictionsThatLeaveNoMoveKeepTheBoardIntact) {
  const char* fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";
  const Move black_move = MakeMove(E7, E5, PAWN);  // "search e7e5" typed with White to move
  for (const bool forced : {false, true}) {
    ResetSearchState();
    const int side = Load(fen);
    const uint64_t key = BoardState.hash_key;
    const BoardStateRecord before = BoardState;
    if (forced) forced_root_move = black_move;
    fixed_depth = 3;
    SearchLimits limits = GameSearchLimits();
    if (!forced) limits.only_move = static_cast<int>(black_move);
    SearchGame(side, limits);
    forced_root_move = 0;
    fixed_depth = 0;
    EXPECT_EQ(BoardState.hash_key, key) << forced;
    EXPECT_EQ(std::memcmp(BoardState.board, before.board, sizeof before.board), 0) << forced;
    EXPECT_EQ(CountPositionFaults(BoardState, 0), 0) << forced;
    const std::vector<Move> legal = mate_oracle::LegalMoves(side, 1);
    EXPECT_NE(std::find(legal.begin(), legal.end(), BestMove()), legal.end()) << forced;
  }
  // Skipping the one move there is (the root is searched on while pondering)
  // leaves nothing to make or take back at the root.
  ResetSearchState();
  const int side = Load("7k/R7/8/8/1p6/8/1P6/4K1R1 b");
  const BoardStateRecord before = BoardState;
  const Move b3 = MakeMove(B4, B3, PAWN);
  W().ply_move[1] = b3;  // as the root phase of an earlier search left it
  ponder_active = 1;
  fixed_depth = 2;
  SearchLimits limits = GameSearchLimits();
  limits.only_move = -static_cast<int>(b3);
  SearchGame(side, limits);
  ponder_active = 0;
  fixed_depth = 0;
  EXPECT_EQ(BoardState.hash_key, before.hash_key);
  EXPECT_EQ(std::memcmp(BoardState.board, before.board, sizeof before.board), 0);
  EXPECT_EQ(CountPositionFaults(BoardState, 0), 0);
}

}  // namespace

namespace {

TEST_F(IterateTest, AspirationFailuresReopenOneSideOfTheWindow) {
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq";
  noise_nodes = 0;
  verbose_level = 2;
  const int side = Load(fen);
  // A remembered score far above the truth: the resumed iteration fails low.
  last_line.line_end = 0;
  last_line.line_depth = 2;
  last_line_score = 6000;
  fixed_depth = 3;
  testing::internal::CaptureStdout();
  const int low = SearchGame(side, GameSearchLimits()).score;
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("                3     0.0"), std::string::npos) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("\n                3 +[0-9.]+      --    [^ ]+\n"))) << out;
  EXPECT_LT(low, 3000);
  // Far below the truth: it fails high, and the move is marked with "!!".
  ResetSearchState();
  Load(fen);
  last_line.line_depth = 2;
  last_line_score = -6000;
  testing::internal::CaptureStdout();
  const int high = SearchGame(side, GameSearchLimits()).score;
  out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_search(out, std::regex("\n                3 +[0-9.]+      \\+\\+    [^ ]+!!\n")))
      << out;
  EXPECT_GT(high, -3000);
  // Either way the search settles on the score a fresh search finds.
  ResetSearchState();
  EXPECT_EQ(SearchToDepth(fen, 3), low);
  EXPECT_EQ(high, low);
  noise_nodes = 10000;
}

TEST_F(IterateTest, EasyMoveIsARecaptureWellAheadOfTheRest) {
  const int side = Load("3rk3/8/8/3R4/8/8/8/4K3 b");
  Worker& w = ReadyWorker(side);
  Limits().opponent_last_move = MakeMove(D2, D5, ROOK, KNIGHT);
  BuildRootMoves(w, side);
  EXPECT_EQ(w.move_list_start[1][0], MakeMove(D8, D5, ROOK, ROOK));
  EXPECT_EQ(w.obvious_move, 1);
  Limits().opponent_last_move = 0;  // the same capture, not a recapture, and far too good to be easy
  BuildRootMoves(w, side);
  EXPECT_EQ(w.obvious_move, 0);
}

TEST_F(IterateTest, FiftyMoveLimitDrawsNodesThatCompleteTheirSearch) {
  const char* fen = "8/8/8/4k3/8/8/8/3QK3 w";
  EXPECT_GT(SearchToDepth(fen, 3), 5000);
  ResetSearchState();
  const int side = Load(fen);
  ply_state[0].fifty_count = 99;
  fixed_depth = 3;
  EXPECT_EQ(SearchGame(side, GameSearchLimits()).score, 0);
}

}  // namespace

namespace {

TEST_F(IterateTest, LinesEndingInATableHitAreLengthenedFromTheTable) {
  const int side = Load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
  Worker& w = ReadyWorker(side);
  const Move cycle[4] = {MakeMove(G1, F3, KNIGHT), MakeMove(G8, F6, KNIGHT), MakeMove(F3, G1, KNIGHT),
                         MakeMove(F6, G8, KNIGHT)};
  // The table knows the knights' dance, which comes back to the start position.
  int wtm = side;
  for (int ply = 1; ply <= 4; ply++) {
    TransStoreMoveOnly(w.pos.hash_key, wtm, cycle[ply - 1]);
    DoMove(w.pos, ply, cycle[ply - 1], wtm);
    wtm = !wtm;
  }
  for (int ply = 4; ply >= 1; ply--) {
    wtm = !wtm;
    UndoMove(w.pos, ply, cycle[ply - 1], wtm);
  }
  LineRecord& line = w.principal_line[1];
  line.path[1] = cycle[0];
  line.line_end = 1;
  line.line_source = 1;
  char text[LINE_TEXT_SIZE];
  BuildRootLineText(w, side, true, false, text);
  // Nf3 would come again from the start position: the lengthening stops there.
  EXPECT_STREQ(text, " Nf3 Nf6 Ng1 Ng8 <HT>");
  EXPECT_EQ(line.line_end, 4);
  EXPECT_EQ(CountPositionFaults(w.pos, 0), 0);
  line.line_source = 2;
  line.line_end = 1;
  BuildRootLineText(w, side, false, false, text);
  EXPECT_STREQ(text, " Nf3 <EGTB>");
}

// Lines whose later moves are written differently than they would be from the
// root: each move's SAN belongs to the position the line has reached (checked
// against chess.js).
struct LineCase {
  const char* fen;
  const char* moves[3];  // coordinates, played from the root one after another
  const char* text;
};

const LineCase kLineCases[] = {
    // The second knight comes within reach of d5 only by the line's first move.
    {"4k3/8/8/8/5N2/8/8/1N2K3 w", {"b1c3", "e8d7", "c3d5"}, " Nc3 Kd7 Ncd5"},
    // From the root both knights reach e4 ("Nge4"); one of them is taken first,
    {"2r1k3/8/8/8/8/2N3N1/7P/4K3 w", {"h2h3", "c8c3", "g3e4"}, " h3 Rxc3 Ne4"},
    // or pinned to its king.
    {"4kb2/8/8/8/8/2N3N1/7P/4K3 w", {"h2h3", "f8b4", "g3e4"}, " h3 Bb4 Ne4"},
    // From the root Ra8 is only a check ("Ra8+"): the line's rook shuts the king in.
    {"5k2/1p3ppp/8/8/8/8/8/R4RK1 w", {"f1e1", "b7b6", "a1a8"}, " Rfe1 b6 Ra8#"},
    // The en-passant capture exists only after the line's double step.
    {"4k3/3p4/8/4P3/8/8/P7/4K3 w", {"a2a3", "d7d5", "e5d6"}, " a3 d5 exd6"},
};

TEST_F(IterateTest, LineMovesAreWrittenInThePositionTheLineReached) {
  for (const LineCase& c : kLineCases) {
    const int side = Load(c.fen);
    Worker& w = ReadyWorker(side);
    LineRecord& line = w.principal_line[1];
    int wtm = side;
    for (int ply = 1; ply <= 3; ply++) {
      line.path[ply] = ParseMoveAt(w.pos, ply, c.moves[ply - 1], wtm, 1);
      ASSERT_NE(line.path[ply], 0u) << c.moves[ply - 1] << " in " << c.fen;
      DoMove(w.pos, ply, line.path[ply], wtm);
      wtm = !wtm;
    }
    for (int ply = 3; ply >= 1; ply--) {
      wtm = !wtm;
      UndoMove(w.pos, ply, line.path[ply], wtm);
    }
    line.line_end = 3;
    line.line_source = 0;
    char text[LINE_TEXT_SIZE];
    BuildRootLineText(w, side, false, false, text);
    EXPECT_STREQ(text, c.text) << c.fen;
    EXPECT_EQ(CountPositionFaults(w.pos, 0), 0) << c.fen;
  }
}

}  // namespace
