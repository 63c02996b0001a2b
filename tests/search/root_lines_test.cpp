// Several lines at the root, ranked, and the choice of a player of limited
// strength among them.
#include <algorithm>
#include <set>
#include <vector>

#include "board/legal_moves.h"
#include "search/root_lines.h"
#include "search/search_fixture.h"
#include "search/strength.h"

namespace {

constexpr const char* kMiddleGame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ";

// Keeps the ranked lines of every iteration's end.
class LinesReporter : public ConsoleReporter {
 public:
  struct Line {
    int depth;
    int rank;
    int score;
    Move move;
  };
  std::vector<Line> lines;
  void IterationEnds(const RootReport& r) override {
    lines.push_back({r.depth, r.rank, r.score, r.line->line_end >= 1 ? r.line->path[1] : 0});
  }
};

class RootLinesTest : public SearchTest {
 protected:
  // Every iteration reports, however small the search.
  void SetUp() override {
    SearchTest::SetUp();
    saved_noise_ = noise_nodes;
    noise_nodes = 0;
  }
  void TearDown() override {
    noise_nodes = saved_noise_;
    search_style = STYLE_CLASSIC;
    InstallReporter(&TheConsoleReporter());
    SearchTest::TearDown();
  }

  // The lines the last iteration of a search of fen to depth reported.
  std::vector<LinesReporter::Line> LastLines(const char* fen, int depth, int lines, SearchResult* result) {
    const Side side = Load(fen);
    WipeHashTables();
    LinesReporter reporter;
    InstallReporter(&reporter);
    SearchLimits limits = GameSearchLimits();
    limits.depth = depth;
    limits.lines = lines;
    *result = RunSearch(BoardState, side, limits);
    InstallReporter(&TheConsoleReporter());
    std::vector<LinesReporter::Line> last;
    for (const auto& line : reporter.lines)
      if (line.depth == depth) last.push_back(line);
    return last;
  }

 private:
  int saved_noise_ = 0;
};

// Each line of several is headed by another legal root move, ranked by score,
// the best first and the move the search plays; a position with fewer root moves
// than lines asked for gives one line a move.
TEST_F(RootLinesTest, LinesAreDistinctLegalRootMovesRankedByScore) {
  struct Case {
    const char* fen;
    int style;
    int depth;
    int lines;
    size_t expected;
  };
  const Case cases[] = {
      {kMiddleGame, STYLE_CLASSIC, 5, 3, 3},
      {kMiddleGame, STYLE_MODERN, 8, 4, 4},
      // Two legal moves: the king's along the first rank.
      {"7k/8/8/8/8/8/r7/4K3 w", STYLE_MODERN, 6, 5, 2},
  };
  for (const Case& c : cases) {
    search_style = c.style;
    SearchResult result;
    const auto lines = LastLines(c.fen, c.depth, c.lines, &result);
    ASSERT_EQ(lines.size(), c.expected) << c.fen;
    Move legal[MAX_MOVES_PER_POSITION];
    const int legal_count = GenLegalMoves(BoardState, 0, side_to_move, legal);
    std::set<Move> moves;
    for (size_t i = 0; i < lines.size(); i++) {
      EXPECT_EQ(lines[i].rank, static_cast<int>(i) + 1);
      EXPECT_NE(std::find(legal, legal + legal_count, lines[i].move), legal + legal_count);
      moves.insert(lines[i].move);
      if (i > 0) {
        EXPECT_LE(lines[i].score, lines[i - 1].score) << c.fen << " rank " << i + 1;
      }
    }
    EXPECT_EQ(moves.size(), lines.size()) << c.fen;
    EXPECT_EQ(result.line.path[1], lines[0].move) << c.fen;
  }
}

// One line is the search as it always was: its reports carry no rank and a
// search again of the same position searches the same tree; three lines search
// more. (Which move heads the best of three may differ from the one line's: the
// other lines change the tables and the root order the later iterations meet.)
TEST_F(RootLinesTest, OneLineSearchesAsBefore) {
  for (int style : {STYLE_CLASSIC, STYLE_MODERN}) {
    search_style = style;
    SearchResult one;
    const auto lines = LastLines(kMiddleGame, 6, 1, &one);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rank, 0);
    SearchResult again;
    LastLines(kMiddleGame, 6, 1, &again);
    EXPECT_EQ(one.nodes, again.nodes);
    SearchResult three;
    const auto ranked = LastLines(kMiddleGame, 6, 3, &three);
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_GT(three.nodes, one.nodes) << style;
  }
}

// The pick of a limited player: without noise the best line; never a line that
// loses more than the margin, nor one that is mated while another is not; a mate
// found is played; with noise several lines are chosen over many moves.
TEST(StrengthPick, PicksWithinTheMarginAndKeepsMates) {
  uint64_t state = 12345;
  const StrengthPlan quiet{5, 4, 0, 1000};
  const int close[] = {300, 250, 200, 150};
  for (int i = 0; i < 50; i++) EXPECT_EQ(PickLine(quiet, close, 4, &state), 0);

  const StrengthPlan noisy{1, 4, 2000, 1000};
  const int far[] = {300, 200, -900, -5000};  // the last two lie beyond the margin
  std::set<int> picked;
  for (int i = 0; i < 400; i++) picked.insert(PickLine(noisy, far, 4, &state));
  EXPECT_EQ(picked, (std::set<int>{0, 1}));

  const int mate[] = {MATE - 5, 400, 300};
  for (int i = 0; i < 50; i++) EXPECT_EQ(PickLine(noisy, mate, 3, &state), 0);
  const StrengthPlan wide{1, 4, 2000, 1000000};
  const int mated[] = {-200, -300, 7 - MATE};
  for (int i = 0; i < 200; i++) EXPECT_NE(PickLine(wide, mated, 3, &state), 2);
  EXPECT_EQ(PickLine(noisy, mated, 1, &state), 0);
}

// Weaker ratings look less deep and choose with more noise; ratings outside
// the range are held to it.
TEST(StrengthPick, PlansWeakenWithTheRating) {
  StrengthPlan previous = PlanForElo(LEAST_ELO);
  for (int elo = LEAST_ELO + 50; elo <= MOST_ELO; elo += 50) {
    const StrengthPlan plan = PlanForElo(elo);
    EXPECT_GE(plan.depth, previous.depth) << elo;
    EXPECT_LE(plan.spread, previous.spread) << elo;
    EXPECT_LE(plan.margin, previous.margin) << elo;
    EXPECT_GE(plan.lines, 1);
    previous = plan;
  }
  EXPECT_EQ(PlanForElo(100).depth, PlanForElo(LEAST_ELO).depth);
  EXPECT_EQ(PlanForElo(9999).spread, PlanForElo(MOST_ELO).spread);
  EXPECT_LT(PlanForElo(LEAST_ELO).depth, PlanForElo(MOST_ELO).depth);
}

// A limited search ends at its rating's depth and plays one of its lines.
TEST_F(RootLinesTest, LimitedStrengthStopsAtItsDepthAndPlaysOneOfItsLines) {
  search_style = STYLE_MODERN;
  const Side side = Load(kMiddleGame);
  LinesReporter reporter;
  InstallReporter(&reporter);
  SearchLimits limits = GameSearchLimits();
  limits.strength_elo = LEAST_ELO;
  limits.lines = 4;  // shown, so that the test sees them
  const SearchResult result = RunSearch(BoardState, side, limits);
  InstallReporter(&TheConsoleReporter());
  const int depth = PlanForElo(LEAST_ELO).depth;
  EXPECT_EQ(result.depth, depth);
  std::set<Move> last;
  for (const auto& line : reporter.lines)
    if (line.depth == depth) last.insert(line.move);
  EXPECT_EQ(last.size(), 4u);
  EXPECT_TRUE(last.count(result.line.path[1]));
}

}  // namespace
