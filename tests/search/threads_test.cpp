// Workers that keep their whole state to themselves, and the modern style's
// threaded search: its node limit, its stop and its move.
#include <memory>

#include "search/search_fixture.h"

namespace {

constexpr const char* kMiddleGame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ";
constexpr const char* kOtherGame = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq";

class ThreadsTest : public SearchTest {
 protected:
  void TearDown() override {
    SetSearchThreads(1);
    search_style = STYLE_CLASSIC;
    SearchTest::TearDown();
  }

  struct Outcome {
    uint64_t nodes;
    Move move;
    int score;
    bool operator==(const Outcome&) const = default;
  };

  // A search of fen to depth on worker w, from empty tables.
  static Outcome SearchOn(Worker& w, const char* fen, int depth) {
    const Side side = Load(fen);
    const Position root = BoardState;
    WipeHashTables();
    SearchLimits limits = GameSearchLimits();
    limits.depth = depth;
    const SearchResult r = RunSearch(w, root, side, limits);
    return {r.nodes, r.line.line_end >= 1 ? r.line.path[1] : 0, r.score};
  }
};

// A worker's killers, histories and counters carry from one of its searches to the
// next and to no other worker: a search on a second worker, of another position,
// changes nothing of what the first worker finds next.
TEST_F(ThreadsTest, TwoWorkersOnDifferentPositionsFindWhatEachFindsAlone) {
  for (int style : {STYLE_CLASSIC, STYLE_MODERN}) {
    search_style = style;
    const int depth = style == STYLE_CLASSIC ? 6 : 9;
    auto alone = std::make_unique<Worker>();
    const Outcome first = SearchOn(*alone, kMiddleGame, depth);
    const Outcome again = SearchOn(*alone, kMiddleGame, depth);
    auto other_alone = std::make_unique<Worker>();
    const Outcome other = SearchOn(*other_alone, kOtherGame, depth);

    auto a = std::make_unique<Worker>();
    auto b = std::make_unique<Worker>();
    EXPECT_EQ(SearchOn(*a, kMiddleGame, depth), first) << style;
    EXPECT_EQ(SearchOn(*b, kOtherGame, depth), other) << style;
    EXPECT_EQ(SearchOn(*a, kMiddleGame, depth), again) << style;
    EXPECT_GT(first.nodes, 1000u);
  }
}

// Every worker's nodes count against the limit, and they stop at it together: a
// worker looks at the limit between interior nodes, so each may finish the capture
// search it is in (some tens of nodes) past it.
TEST_F(ThreadsTest, AThreadedSearchStopsWithinItsNodeLimit) {
  search_style = STYLE_MODERN;
  for (int threads : {2, 4, 8}) {
    SetSearchThreads(threads);
    for (uint64_t limit : {3000u, 200000u}) {
      const Side side = Load(kMiddleGame);
      SearchLimits limits = GameSearchLimits();
      limits.nodes = limit;
      const SearchResult r = SearchGame(side, limits);
      EXPECT_LE(r.nodes, limit + 100u * threads) << threads << " threads, limit " << limit;
      EXPECT_GT(r.nodes, limit / 2) << threads << " threads, limit " << limit;
      EXPECT_GE(r.line.line_end, 1);
    }
  }
}

// The threaded search plays a legal move of its root list and honours the moves
// it was told to search; the classic style keeps its single worker and its exact
// search whatever the thread count.
TEST_F(ThreadsTest, ThreadsSearchTheRootTheyWereGivenAndLeaveTheClassicStyleAlone) {
  search_style = STYLE_MODERN;
  SetSearchThreads(4);
  const Side side = Load(kMiddleGame);
  SearchLimits limits = GameSearchLimits();
  limits.depth = 12;
  limits.only_move = ParseMove("a3", side, 1);
  ASSERT_NE(limits.only_move, 0);
  SearchResult r = SearchGame(side, limits);
  ASSERT_GE(r.line.line_end, 1);
  EXPECT_EQ(r.line.path[1], static_cast<Move>(limits.only_move));
  EXPECT_EQ(ActiveWorkers(), 4);

  search_style = STYLE_CLASSIC;
  uint64_t nodes[2];
  for (int threads : {1, 4}) {
    SetSearchThreads(threads);
    ResetSearchState();
    nodes[threads == 4] = SearchOn(MainWorker(), kMiddleGame, 6).nodes;
    EXPECT_EQ(ActiveWorkers(), 1);
  }
  EXPECT_EQ(nodes[0], nodes[1]);
}

}  // namespace
