// The modern search style: each rule where it must and must not apply, the
// composed mate problems, and both styles staying deterministic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../eval/eval_support.h"
#include "board/consistency.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "eval/evaluate.h"
#include "eval/network_eval.h"
#include "mate_oracle.h"
#include "search/modern_correction.h"
#include "search/modern_order.h"
#include "search/modern_search.h"
#include "search/modern_tunables.h"
#include "search/style.h"
#include "search_fixture.h"

namespace {

class ModernTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    search_style = STYLE_MODERN;
  }
  void TearDown() override {
    search_style = STYLE_CLASSIC;
    SearchTest::TearDown();
  }

  static uint64_t Nodes() { return WorkerNodes(W()); }
  // The modern style's static value of the game's position for White to move.
  static int StaticValue() {
    Worker& w = ReadyWorker(WHITE);
    return NetworkEvaluation(w.pos, w.eval, w.network, 1, WHITE);
  }
};

constexpr const char* kMiddleGame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ";

TEST_F(ModernTest, ClassicIsTheDefaultAndBothStylesRepeatTheirSearches) {
  search_style = STYLE_CLASSIC;
  EXPECT_EQ(SearchStyleFromName("classic"), STYLE_CLASSIC);
  EXPECT_EQ(SearchStyleFromName("modern"), STYLE_MODERN);
  EXPECT_EQ(SearchStyleFromName("Modern"), -1);
  uint64_t nodes[2][2];
  Move moves[2][2];
  for (int round = 0; round < 2; round++) {
    for (int style : {STYLE_CLASSIC, STYLE_MODERN}) {
      search_style = style;
      ResetSearchState();
      SearchToDepth(kMiddleGame, 7);
      nodes[round][style] = Nodes();
      moves[round][style] = BestMove();
    }
  }
  EXPECT_EQ(nodes[0][STYLE_CLASSIC], nodes[1][STYLE_CLASSIC]);
  EXPECT_EQ(nodes[0][STYLE_MODERN], nodes[1][STYLE_MODERN]);
  EXPECT_EQ(moves[0][STYLE_MODERN], moves[1][STYLE_MODERN]);
  // The modern rules prune the same tree much harder.
  EXPECT_LT(nodes[0][STYLE_MODERN] * 4, nodes[0][STYLE_CLASSIC]);
}

TEST_F(ModernTest, NullMoveNeedsAPieceAndIsVerifiedDeep) {
  // King and pawns only on both sides: zugzwang is the rule, no null move.
  SearchToDepth("8/5pk1/6p1/3P4/1p3P2/1P4P1/6K1/8 w", 12);
  EXPECT_EQ(W().counters.rules.null_tries, 0u);
  // A knight for White: White may pass, Black (pawns only) still may not.
  ResetSearchState();
  SearchToDepth("8/5pk1/6p1/3P4/1p3P2/1P4P1/4N1K1/8 w", 12);
  EXPECT_GT(W().counters.rules.null_tries, 0u);
  // Deep enough, a null move's fail high is checked by a search without it.
  ResetSearchState();
  SearchToDepth(kMiddleGame, 12);
  EXPECT_GT(W().counters.rules.null_verifications, 0u);
  EXPECT_GE(W().counters.rules.null_verifications, W().counters.rules.null_refuted);
}

TEST_F(ModernTest, RazoringTwoPliesFromTheLeavesTrustsOnlyACaptureSearchThatFailsLow) {
  auto interior_nodes = [](const char* fen, int alpha) {
    Load(fen);
    Worker& w = ReadyWorker(WHITE);
    w.ply_in_check[1] = 0;
    const uint64_t before = w.counters.nodes_full;
    modern::Search(w, alpha, alpha + 1, WHITE, 2 * PLY, 1, true);
    return w.counters.nodes_full - before;
  };
  // A queen down with nothing to take: the capture search confirms it, and the
  // node searches no move.
  const char* kQueenDown = "3qk3/8/8/8/8/8/8/4K3 w";
  Load(kQueenDown);
  const int queen_down = StaticValue();
  EXPECT_EQ(interior_nodes(kQueenDown, queen_down + 2 * modern::kRazorMargin + 100), 1u);
  // The rook takes the queen: the capture search rises above alpha, so the
  // node searches its moves after all.
  const char* kRookTakes = "3q3k/8/8/8/8/8/8/3RK3 w";
  Load(kRookTakes);
  const int static_value = StaticValue();
  const int alpha = static_value + 2 * modern::kRazorMargin + 100;
  ReadyWorker(WHITE).ply_in_check[1] = 0;
  ASSERT_GT(modern::Quiesce(W(), alpha, alpha + 1, WHITE, 1), alpha);
  ResetSearchState();  // the table would now sharpen the static value
  EXPECT_GT(interior_nodes(kRookTakes, alpha), 1u);
}

TEST_F(ModernTest, LateMovesAreReducedAndReSearchedWhenTheyFailHigh) {
  SearchToDepth(kMiddleGame, 10);
  EXPECT_GT(W().counters.rules.reductions, 0u);
  EXPECT_GT(W().counters.rules.researches, 0u);
  EXPECT_LT(W().counters.rules.researches, W().counters.rules.reductions);
  // Too shallow for a reduction: every move is searched to the full depth.
  ResetSearchState();
  SearchToDepth(kMiddleGame, 2);
  EXPECT_EQ(W().counters.rules.reductions, 0u);
  EXPECT_GT(W().counters.nodes_full, 30u);
}

TEST_F(ModernTest, OnlyLateQuietRootMovesWithoutCheckAreReduced) {
  const int side = Load(kMiddleGame);
  const Move quiet = ParseMove("a3", side, 1);
  const Move capture = ParseMove("cxd5", side, 1);
  ASSERT_NE(quiet, 0u);
  ASSERT_NE(capture, 0u);
  Worker& w = ReadyWorker(side);
  w.ply_in_check[1] = w.ply_in_check[2] = 0;
  EXPECT_GT(modern::RootReduction(w, quiet, 20, 10 * PLY), 0);
  EXPECT_EQ(modern::RootReduction(w, quiet, 0, 10 * PLY), 0);     // the first move
  EXPECT_EQ(modern::RootReduction(w, capture, 20, 10 * PLY), 0);  // a capture
  EXPECT_EQ(modern::RootReduction(w, quiet, 20, 2 * PLY), 0);     // too shallow
  w.ply_in_check[2] = 1;                                          // the move gives check
  EXPECT_EQ(modern::RootReduction(w, quiet, 20, 10 * PLY), 0);
}

TEST_F(ModernTest, RecapturesAndSafePawnPushesAreExtended) {
  struct Case {
    const char* fen;
    int depth;
    const uint32_t* counter;
    bool extended;
  } cases[] = {
      {kMiddleGame, 8, &W().counters.ext_recaps, true},
      // The e-pawn walks to e7 where no black man can take it.
      {"6k1/8/4P3/8/8/8/8/6K1 w", 6, &W().counters.ext_pawns, true},
      // Locked pawns: nothing can be taken back on the square it was taken on.
      {"4k3/8/8/p1p1p1p1/P1P1P1P1/8/8/4K3 w", 8, &W().counters.ext_recaps, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    ResetSearchState();
    SearchToDepth(c.fen, c.depth);
    EXPECT_EQ(*c.counter > 0, c.extended) << *c.counter;
  }
}

TEST_F(ModernTest, ChecksAreExtendedUnlessTheKingTakesTheChecker) {
  // Black makes a pawn or king move, then White's checks come one ply in.
  struct Case {
    const char* fen;
    bool extended;
  } cases[] = {
      // Ra8+ (or Ra7+) from afar: the king cannot take the rook.
      {"7k/7p/8/8/8/8/R7/K7 b", true},
      // The only check is Rg8+, and the king takes the rook.
      {"7k/7p/8/8/8/8/6R1/K7 b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    ResetSearchState();
    SearchToDepth(c.fen, 2);
    EXPECT_EQ(W().counters.ext_checks > 0, c.extended) << W().counters.ext_checks;
  }
}

TEST_F(ModernTest, StaticValueLearnsItsPawnStructureFromSearches) {
  using modern::CorrectedEval;
  using modern::UpdateEvalCorrection;
  // The same men but for a pawn on e3 instead of e2: another pawn structure.
  const char* kPawnOnE2 = "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w";
  const char* kPawnOnE3 = "4k3/pppppppp/8/8/8/4P3/PPPP1PPP/4K3 w";
  Load(kPawnOnE3);
  ReadyWorker(WHITE);
  const uint64_t other_key = BoardState.pawn_hash_key;
  Load(kPawnOnE2);
  ReadyWorker(WHITE);
  ASSERT_NE(other_key % modern::kCorrectionSlots, BoardState.pawn_hash_key % modern::kCorrectionSlots);
  EXPECT_EQ(CorrectedEval(W(), 100, WHITE), 100);

  // Searches keep finding 600 where the static value says 100: the corrected
  // value moves toward 600 without passing it, deeper searches faster.
  UpdateEvalCorrection(W(), 100, 600, WHITE, 3);
  const int after_shallow = CorrectedEval(W(), 100, WHITE);
  for (int i = 0; i < 400; i++) UpdateEvalCorrection(W(), 100, 600, WHITE, 20);
  EXPECT_GT(after_shallow, 100);
  EXPECT_GT(CorrectedEval(W(), 100, WHITE), 580);
  EXPECT_LE(CorrectedEval(W(), 100, WHITE), 600);
  ResetSearchState();
  Load(kPawnOnE2);
  ReadyWorker(WHITE);
  UpdateEvalCorrection(W(), 100, 600, WHITE, 20);
  EXPECT_GT(CorrectedEval(W(), 100, WHITE), after_shallow);

  // Only that side and that pawn structure learn it.
  EXPECT_EQ(CorrectedEval(W(), 100, BLACK), 100);
  Load(kPawnOnE3);
  ReadyWorker(WHITE);
  EXPECT_EQ(CorrectedEval(W(), 100, WHITE), 100);

  // However wrong the static value looks, the correction stays bounded; a new
  // game forgets it.
  for (int i = 0; i < 400; i++) UpdateEvalCorrection(W(), 0, 20000, WHITE, 20);
  EXPECT_LE(CorrectedEval(W(), 0, WHITE), modern::kCorrectionMax);
  EXPECT_GT(CorrectedEval(W(), 0, WHITE), modern::kCorrectionMax * 9 / 10);
  ResetSearchState();
  Load(kPawnOnE3);
  ReadyWorker(WHITE);
  EXPECT_EQ(CorrectedEval(W(), 0, WHITE), 0);

  // The capture search stands pat on the corrected value: with nothing to take,
  // that is its result.
  for (int i = 0; i < 400; i++) UpdateEvalCorrection(W(), 0, 600, WHITE, 20);
  W().ply_in_check[1] = 0;
  const int raw = NetworkEvaluation(W().pos, W().eval, W().network, 1, WHITE);
  EXPECT_EQ(modern::Quiesce(W(), -MATE, MATE, WHITE, 1), CorrectedEval(W(), raw, WHITE));
  EXPECT_GT(CorrectedEval(W(), raw, WHITE), raw + 500);

  // A search fills the memory in.
  SearchToDepth(kMiddleGame, 8);
  int learned = 0;
  for (const auto& side : W().correction.eval_correction)
    for (const int32_t entry : side) learned += entry != 0;
  EXPECT_GT(learned, 0);
}

TEST_F(ModernTest, CapturesThatCutOffBeforeAreTriedFirst) {
  // Two captures of a loose pawn by the same knight: equal by victim and
  // attacker, so only their own history tells them apart.
  Load("4k3/8/8/2p3p1/4N3/8/8/4K3 w");
  Worker& w = ReadyWorker(WHITE);
  auto captures = [&w] {
    modern::Picker picker;
    modern::StartPicker(w, picker, 1, WHITE, 0, false, true);
    std::vector<Move> order;
    int stage;
    while (const Move move = modern::NextMove(w, picker, 1, WHITE, &stage)) order.push_back(move);
    return order;
  };
  const std::vector<Move> before = captures();
  ASSERT_EQ(before.size(), 2u);
  // The second cut off after the first failed: they change places.
  modern::UpdateCaptureHistory(w, before[1], &before[0], 1, WHITE, 6);
  EXPECT_EQ(captures(), (std::vector<Move>{before[1], before[0]}));
  // Quiet moves that cut off after the second had been tried count against it:
  // the order turns back.
  for (int i = 0; i < 3; i++) modern::UpdateCaptureHistory(w, 0, &before[1], 1, WHITE, 6);
  EXPECT_EQ(captures(), before);
  // A new game forgets it.
  modern::UpdateCaptureHistory(w, before[1], &before[0], 1, WHITE, 6);
  ClearKillersAndHistory(w);
  EXPECT_EQ(captures(), before);
}

TEST_F(ModernTest, ResultsOutsideTheWindowAreReturnedAsTheyAre) {
  // Black is mated: the capture search with a narrow window around 0 returns
  // the mate score itself, not the window's lower edge.
  Load("7k/6Q1/6K1/8/8/8/8/8 b");
  ReadyWorker(BLACK).ply_in_check[1] = 1;
  EXPECT_LE(modern::Quiesce(W(), -100, 100, BLACK, 1), -MATE_BOUND);
  // A queen up with nothing to take: standing pat returns the whole static
  // value, not the window's upper edge.
  Load("4k3/8/8/8/8/8/8/3QK3 w");
  ReadyWorker(WHITE).ply_in_check[1] = 0;
  EXPECT_GT(modern::Quiesce(W(), -100, 100, WHITE, 1), 5000);
}

struct SuiteProblem {
  std::string title;
  std::string fen;
  std::string solution;
  int moves = 0;  // mate in this many moves, read from the title
};

std::vector<SuiteProblem> ReadMateProblems() {
  const auto path =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "mate_problems.suite";
  std::ifstream in(path);
  std::vector<SuiteProblem> problems;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("title ", 0) == 0) {
      problems.push_back({line.substr(6), "", "", 0});
      const size_t at = line.find("mate in ");
      if (at != std::string::npos) problems.back().moves = line[at + 8] - '0';
    } else if (line.rfind("setboard ", 0) == 0 && !problems.empty()) {
      problems.back().fen = line.substr(9);
    } else if (line.rfind("solution ", 0) == 0 && !problems.empty()) {
      problems.back().solution = line.substr(9);
    }
  }
  return problems;
}

TEST_F(ModernTest, ComposedMateProblemsHaveOneKeyAndModernFindsIt) {
  const std::vector<SuiteProblem> problems = ReadMateProblems();
  ASSERT_GE(problems.size(), 20u);
  int zugzwang = 0;
  for (const SuiteProblem& p : problems) {
    SCOPED_TRACE(p.title + ": " + p.fen);
    ASSERT_TRUE(p.moves == 2 || p.moves == 3);
    ResetSearchState();
    const int side = Load(p.fen);
    const Move key = ParseMove(p.solution.c_str(), side, 1);
    ASSERT_NE(key, 0u) << p.solution;
    // The board layer alone confirms the key and that there is no shorter mate.
    EXPECT_TRUE(mate_oracle::MoveMatesWithin(key, side, p.moves, 1));
    EXPECT_FALSE(mate_oracle::MatesWithin(side, p.moves - 1, 1));
    if (p.moves == 2) {
      for (Move other : mate_oracle::LegalMoves(side, 1)) {
        if (other == key) continue;
        EXPECT_FALSE(mate_oracle::MoveMatesWithin(other, side, 2, 1)) << FormatMove(other, side);
      }
    }
    if (p.title.find("zugzwang") != std::string::npos) zugzwang++;
    const int plies = 2 * p.moves - 1;
    // The iterations go on past the first mate until their depth covers it.
    const int score = SearchToDepth(p.fen, 30);
    EXPECT_EQ(score, MATE - plies - 1);
    Load(p.fen);
    EXPECT_EQ(BestMove(), key) << FormatMove(BestMove(), side);
    CheckPosition(BoardState, 0, 0, "mate problems", last_search.nodes);
  }
  EXPECT_GE(zugzwang, 8);
}

}  // namespace
