/*
 * Tests how book moves are weighted, ordered, trimmed and picked, and how move flags are read from
 * and written as text. BookWeights fills the weights for a selection mode, a sort puts the
 * strongest candidates first, and the cut functions then return how many entries at the front
 * remain. The steps depend on that order, since a cut shortens the list from its end. Candidates
 * are built by hand, so no book file or board is needed.
 */
#include "book/book_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "book/book_flags.h"

namespace {

BookCandidate Candidate(Move move, int wins, int draws, int losses, int learned = 0, int flags = 0,
                        int score = 0) {
  // Value initialisation leaves the weight and any other field not set below at zero.
  BookCandidate c{};
  c.move = move;
  c.wins = wins;
  c.draws = draws;
  c.losses = losses;
  c.learned = learned;
  c.flags = flags;
  c.score = score;
  return c;
}

// The list is taken by value because BookWeights writes into its entries; the caller's candidates
// stay usable for the next mode.
std::vector<double> Weights(std::vector<BookCandidate> list, int mode) {
  BookWeights(list.data(), static_cast<int>(list.size()), mode);
  std::vector<double> weights;
  for (const BookCandidate& c : list) weights.push_back(c.weight);
  return weights;
}

TEST(BookChoice, WeightsOfEachMode) {
  // For the first candidate mode 2 gives 40 + 10 - 20 / 2 = 40, for the second 9 + 3 - 1 / 2 = 12
  // in integers. In mode 4 the learned values -50 and 150 become 1 and 201 before squaring.
  const std::vector<BookCandidate> list = {Candidate(1, 40, 10, 20, -50, 0, 120),
                                           Candidate(2, 9, 3, 1, 150, 0, -30)};
  const std::vector<BookCandidate> unlearned = {Candidate(1, 40, 10, 20), Candidate(2, 9, 3, 1)};
  const struct {
    int mode;
    const std::vector<BookCandidate>& list;
    std::vector<double> weights;
  } kCases[] = {
      {0, list, {70, 13}},       {1, list, {2.0, 9 / 4.0}},
      {2, list, {40, 12}},        // w + d - l / 2, the half truncated
      {3, list, {-50, 150}},      // learned values
      {3, unlearned, {50, 12}},   // none learned above 0: w + d
      {4, list, {1, 201 * 201}},  // (L - Lmin + 1) squared, Lmin = -50
      {4, unlearned, {50, 12}},  {6, list, {120, -30}},
      {7, list, {100, 100}},
  };
  // Exact comparison of doubles works because the expected values are whole numbers or 9 / 4 =
  // 2.25, which binary represents exactly.
  for (const auto& c : kCases) EXPECT_EQ(Weights(c.list, c.mode), c.weights) << "mode " << c.mode;
  // Mode 5 orders by frequency, decisive games and learning together; it stays positive.
  const std::vector<double> mixed = Weights(list, 5);
  EXPECT_GT(mixed[0], 0);
  EXPECT_GT(mixed[1], mixed[0]);  // far better learned
  const std::vector<double> frequent = Weights(unlearned, 5);
  EXPECT_GT(frequent[0], frequent[1]);
}

TEST(BookChoice, GoodMovesGoAboveTheHeaviest) {
  std::vector<BookCandidate> list = {Candidate(1, 40, 10, 20), Candidate(2, 3, 0, 9, 0, BOOK_FLAG_GOOD),
                                     Candidate(3, 2, 0, 0, 0, BOOK_FLAG_ALWAYS)};
  BookWeights(list.data(), 3, 2);
  // The first move weighs 40 + 10 - 20 / 2 = 40, and a flagged move is lifted to one more. Its
  // wins are rewritten as well, which changes what the later sort by games sees. Both flagged
  // moves get 41, so one does not raise the other.
  EXPECT_EQ(list[1].weight, 41);
  EXPECT_EQ(list[1].wins, 41);
  EXPECT_EQ(list[2].weight, 41);
  SortBookByGames(list.data(), 3);
  EXPECT_EQ(list[0].move, 1u);  // 50 games beat 41 + 0
}

TEST(BookChoice, RarelyPlayedMovesAreCutInModesTwoToFour) {
  // 100, 30 and 15 games (wins plus draws): 15 * 5 < 100 cuts the third.
  std::vector<BookCandidate> list = {Candidate(3, 10, 5, 0), Candidate(1, 90, 10, 0), Candidate(2, 20, 10, 0)};
  for (int mode : {2, 3, 4}) {
    std::vector<BookCandidate> copy = list;
    BookWeights(copy.data(), 3, mode);
    SortBookByGames(copy.data(), 3);
    ASSERT_EQ(copy[0].move, 1u);
    // The move with 30 games stays, as 30 * 5 = 150 is not below 100.
    EXPECT_EQ(CutRarelyPlayed(copy.data(), 3, mode), 2) << "mode " << mode;
  }
  std::vector<BookCandidate> copy = list;
  BookWeights(copy.data(), 3, 0);
  SortBookByGames(copy.data(), 3);
  EXPECT_EQ(CutRarelyPlayed(copy.data(), 3, 0), 3);
  // A flagged move survives the cut.
  copy = list;
  copy[0].flags = BOOK_FLAG_GOOD;
  BookWeights(copy.data(), 3, 2);
  SortBookByGames(copy.data(), 3);
  EXPECT_EQ(CutRarelyPlayed(copy.data(), 3, 2), 3);
}

TEST(BookChoice, ModeThreeKeepsOnlyMovesLearnedAboveZero) {
  std::vector<BookCandidate> list = {Candidate(1, 5, 0, 0, 300), Candidate(2, 5, 0, 0, 0),
                                     Candidate(3, 5, 0, 0, 20)};
  BookWeights(list.data(), 3, 3);
  SortBookByWeight(list.data(), 3);
  EXPECT_EQ(list[0].move, 1u);
  EXPECT_EQ(list[1].move, 3u);
  // The cut reports a new length and leaves the entries in place, so the same list serves the mode
  // 2 call, where nothing is cut.
  EXPECT_EQ(CutUnlearned(list.data(), 3, 3), 2);
  EXPECT_EQ(CutUnlearned(list.data(), 3, 2), 3);
}

TEST(BookChoice, FlagPreferenceFallsThroughToAll) {
  const int accept = BOOK_FLAGS_ALL & ~(BOOK_FLAG_NEVER | BOOK_FLAG_RARELY);
  const struct {
    const char* name;
    std::vector<int> flags;
    int accept;
    int kept;
    int forced;
  } kCases[] = {
      {"always play", {0, BOOK_FLAG_ALWAYS, BOOK_FLAG_GOOD}, accept, 1, 1},
      {"good", {BOOK_FLAG_GOOD, 0, BOOK_FLAG_GOOD}, accept, 2, 1},
      {"drawish", {BOOK_FLAG_DRAWISH, 0}, accept, 1, 0},
      {"user flag", {0, 256}, accept, 1, 0},
      {"none flagged", {0, 0, 0}, accept, 3, 0},
      {"always play not accepted", {BOOK_FLAG_ALWAYS, 0}, accept & ~BOOK_FLAG_ALWAYS, 2, 0},
  };
  for (const auto& c : kCases) {
    std::vector<BookCandidate> list;
    for (int flags : c.flags) list.push_back(Candidate(static_cast<Move>(list.size() + 1), 1, 0, 0, 0, flags));
    // Starting from -1 shows that the function sets the result in both directions, since neither
    // expected value is -1.
    int forced = -1;
    EXPECT_EQ(PreferFlaggedMoves(list.data(), static_cast<int>(list.size()), c.accept, &forced), c.kept)
        << c.name;
    EXPECT_EQ(forced, c.forced) << c.name;
  }
}

TEST(BookChoice, RandomPickFollowsWinsOrLearnedValues) {
  // In mode 2 the wins 3 and 1 span a range of 4, and r is reduced to it: 0 to 2 pick the first
  // move, 3 the second, so 7 lands on the second and 8 on the first. Read as unsigned, 0xffffffff
  // would leave 3 and pick the second.
  const std::vector<BookCandidate> list = {Candidate(1, 3, 0, 0, 1), Candidate(2, 1, 0, 0, -1)};
  const struct {
    int mode;
    uint32_t r;
    int picked;
  } kCases[] = {
      {2, 0, 0},
      {2, 2, 0},
      {2, 3, 1},
      {2, 7, 1},
      {2, 8, 0},
      {2, 0xffffffffu, 0},  // read as -1: its magnitude 1 picks the first
      // Mode 4 by (L - Lmin + 1) squared with Lmin = -1: terms 9 and 1.
      {4, 8, 0},
      {4, 9, 1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(PickBookMove(list.data(), 2, c.mode, -1, c.r), c.picked) << c.mode << " " << c.r;
}

TEST(BookFlags, CharactersAndMarks) {
  EXPECT_EQ(BookFlagsFromText("!!"), BOOK_FLAG_ALWAYS);
  EXPECT_EQ(BookFlagsFromText("?"), BOOK_FLAG_RARELY);
  EXPECT_EQ(BookFlagsFromText("?\?!"), BOOK_FLAG_NEVER | BOOK_FLAG_GOOD);
  // A hexadecimal digit d sets bit 8 + d in either letter case: 9 gives bit 17, A bit 18 and f bit
  // 23.
  EXPECT_EQ(BookFlagsFromText("=09Af"), BOOK_FLAG_DRAWISH | 256 | (256 << 9) | (1 << 18) | (1 << 23));
  EXPECT_EQ(BookFlagsFromText("*"), BOOK_FLAGS_ALL);
  testing::internal::CaptureStdout();
  EXPECT_EQ(BookFlagsFromText("x!"), BOOK_FLAG_GOOD);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "unknown book mask character -x- ignored.\n");
  char text[32];
  BookFlagText(BOOK_FLAG_GOOD | 256 | 4096, text);
  // The mark is padded to two characters, so even no flags at all produce two spaces. 256 and 4096
  // are user flags 0 and 4.
  EXPECT_STREQ(text, "! /04");
  BookFlagText(0, text);
  EXPECT_STREQ(text, "  ");
}

}  // namespace
