// Polyglot books: the key of a position against the published test keys, the
// random table against its published form, and a small book of known entries
// listed, matched to legal moves and chosen from.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/legal_moves.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "book/book_test_support.h"
#include "book/polyglot_book.h"
#include "book/polyglot_key.h"
#include "book/polyglot_moves.h"
#include "book/polyglot_random.h"
#include "book/polyglot_test_support.h"

namespace {

constexpr uint64_t kStartKey = 0x463b96181691fc9cULL;

uint64_t GameKey() { return PolyglotKey(BoardState, ply_state[0], side_to_move); }

// Plays coordinate moves from the standard position as game moves.
void PlayFromStart(const std::vector<std::string>& moves) {
  SetPosition(kStartFen);
  for (const std::string& text : moves) {
    const Move move = ParseMove(text.c_str(), side_to_move, 1);
    ASSERT_NE(move, 0u) << text;
    PlayGameMove(BoardState, move, side_to_move);
    side_to_move ^= 1;
  }
}

TEST(PolyglotKey, PublishedTestPositionsByTextAndByMoves) {
  // clang-format off
  const struct {
    const char* fen;
    std::vector<std::string> moves;
    uint64_t key;
  } kCases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", {}, 0x463b96181691fc9cULL},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", {"e2e4"}, 0x823c9b50fd114196ULL},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6", {"e2e4", "d7d5"}, 0x0756b94461c50fb0ULL},
      {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq", {"e2e4", "d7d5", "e4e5"}, 0x662fafb965db29d4ULL},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6", {"e2e4", "d7d5", "e4e5", "f7f5"},
       0x22a48b5a8e47ff78ULL},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq", {"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"},
       0x652a607ca3f242c1ULL},
      {"rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w", {"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"},
       0x00fdd303c946bdd9ULL},
      {"rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3", {"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"},
       0x3c8123ea7b067637ULL},
      {"rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq",
       {"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"}, 0x5c3f9b829b279560ULL},
  };
  // clang-format on
  for (const auto& c : kCases) {
    SetPosition(c.fen);
    EXPECT_EQ(GameKey(), c.key) << c.fen;
    PlayFromStart(c.moves);
    EXPECT_EQ(GameKey(), c.key) << "by moves: " << c.fen;
  }
}

TEST(PolyglotKey, EnPassantFileOnlyWithACapturerBesideThePawn) {
  const struct {
    const char* fen;
    int target;  // the square the double step passed
    int file;    // the file that counts, -1 for none
    const char* why;
  } kCases[] = {
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq", E3, -1, "no black pawn beside e4"},
      {"8/8/8/8/k2pP2R/8/8/4K3 b", E3, 4, "the capturer is pinned: legality is not asked"},
      {"4k3/8/8/8/6pP/8/8/4K3 b", H3, 7, "capturer on the g file, pawn on the edge"},
      {"4k3/8/8/p7/7P/8/8/4K3 b", H3, -1, "a pawn on a5 is no neighbour of h4"},
      {"4k3/8/8/Pp6/8/8/8/4K3 w", B6, 1, "White to move takes towards the b file"},
      {"4k3/8/8/1p5P/8/8/8/4K3 w", A6, -1, "a pawn on h5 is no neighbour of a5"},
  };
  for (const auto& c : kCases) {
    SetPosition(c.fen);
    PlyState state = ply_state[0];
    state.ep_target_square = 0;
    const uint64_t without = PolyglotKey(BoardState, state, side_to_move);
    state.ep_target_square = static_cast<uint8_t>(c.target);
    const uint64_t expected =
        c.file < 0 ? without : without ^ kPolyglotRandom[POLYGLOT_EN_PASSANT_KEYS + c.file];
    EXPECT_EQ(PolyglotKey(BoardState, state, side_to_move), expected) << c.why;
  }
}

// The table is the one the format's description publishes, number for number;
// Debian's polyglot package ships that description.
TEST(PolyglotKey, RandomTableIsThePublishedOne) {
  const char* kDescription = "/usr/share/doc/polyglot/book_format.html";
  std::ifstream in(kDescription);
  if (!in) GTEST_SKIP() << kDescription << " is missing: Debian's polyglot package is not installed";
  std::stringstream text;
  text << in.rdbuf();
  const std::string html = text.str();
  const std::regex number("U64\\(0x([0-9A-Fa-f]{16})\\)");
  std::vector<uint64_t> published;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), number); it != std::sregex_iterator(); ++it)
    published.push_back(std::stoull((*it)[1].str(), nullptr, 16));
  ASSERT_EQ(published.size(), static_cast<size_t>(POLYGLOT_RANDOM_COUNT));
  for (int i = 0; i < POLYGLOT_RANDOM_COUNT; i++) EXPECT_EQ(kPolyglotRandom[i], published[i]) << "entry " << i;
}

// A small book of known entries, written in a private folder.
class PolyglotBookTest : public testing::Test {
 protected:
  void SetUp() override { EnsureTables(); }
  void TearDown() override { ClosePolyglotBook(); }

  static uint64_t KeyOf(const char* fen) {
    SetPosition(fen);
    return GameKey();
  }

  void WriteAndOpen(const std::vector<TestPolyglotEntry>& entries) {
    WritePolyglotFile(folder_.File("book.bin"), entries);
    std::string problem;
    ASSERT_TRUE(OpenPolyglotBook(folder_.File("book.bin"), &problem)) << problem;
  }

  // The candidates of the game position, each as "SAN entry weight learn" ("-" for no legal move).
  static std::vector<std::string> Listing(std::vector<PolyglotCandidate>* kept = nullptr) {
    const std::vector<Move> legal = LegalMoves();
    PolyglotCandidate candidates[POLYGLOT_MAX_ENTRIES];
    const int count = PolyglotCandidates(polyglot_book, GameKey(), legal.data(), static_cast<int>(legal.size()),
                                         candidates, POLYGLOT_MAX_ENTRIES);
    std::vector<std::string> lines;
    for (int i = 0; i < count; i++) {
      const PolyglotCandidate& c = candidates[i];
      lines.push_back(std::string(c.move ? FormatMove(c.move, side_to_move) : "-") + " " +
                      PolyglotMoveText(c.entry.move) + " " + std::to_string(c.entry.weight) + " " +
                      std::to_string(c.entry.learn));
      if (kept) kept->push_back(c);
    }
    return lines;
  }

  TestFolder folder_;
};

constexpr const char* kCastlingFen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq";
// A rook on e1 with h1 taken by its own knight: e1h1 is no castling and no move.
constexpr const char* kRookOnE1Fen = "k7/8/8/8/8/8/5K2/4R2N w";
constexpr const char* kPromotionFen = "r3k3/1P6/8/8/8/8/8/4K3 w";
constexpr const char* kBlackCastlingFen = "r3k2r/8/8/8/8/8/8/4K3 b kq";

std::vector<TestPolyglotEntry> FixtureEntries() {
  auto key = [](const char* fen) {
    SetPosition(fen);
    return GameKey();
  };
  auto entry = [](uint64_t k, const char* move, uint16_t weight, uint32_t learn = 0) {
    return TestPolyglotEntry{k, PolyglotMoveWord(move), weight, learn};
  };
  return {
      // Neighbours of the start key and both ends of the key range, to be passed over.
      entry(0, "a2a3", 1),
      entry(kStartKey - 1, "h2h3", 9),
      entry(kStartKey + 1, "h2h4", 9),
      entry(~uint64_t{0}, "b2b3", 1),
      // The start: an illegal entry, the null move and a weightless one among them.
      entry(kStartKey, "e2e4", 30, 7),
      entry(kStartKey, "e2e5", 50),
      entry(kStartKey, "d2d4", 10),
      entry(kStartKey, "g1f3", 0),
      entry(kStartKey, "a1a1", 5),
      // Castling as the king taking its rook, and a rook's move along the first rank.
      entry(key(kCastlingFen), "e1h1", 4),
      entry(key(kCastlingFen), "e1a1", 3),
      entry(key(kCastlingFen), "e1g1", 2),
      entry(key(kBlackCastlingFen), "e8a8", 1),
      entry(key(kBlackCastlingFen), "e8h8", 1),
      entry(key(kRookOnE1Fen), "e1h1", 6),
      entry(key(kRookOnE1Fen), "e1a1", 2),
      // Promotions name their piece; a push to the last rank without one is no move.
      entry(key(kPromotionFen), "b7a8q", 8),
      entry(key(kPromotionFen), "b7b8n", 2),
      entry(key(kPromotionFen), "b7b8", 5),
  };
}

TEST_F(PolyglotBookTest, ListsTheEntriesOfEachPositionAsLegalMoves) {
  WriteAndOpen(FixtureEntries());
  const struct {
    const char* fen;
    std::vector<std::string> listing;
  } kCases[] = {
      {kStartFen, {"e4 e2e4 30 7", "- e2e5 50 0", "d4 d2d4 10 0", "Nf3 g1f3 0 0", "- a1a1 5 0"}},
      {kCastlingFen, {"O-O e1h1 4 0", "O-O-O e1a1 3 0", "O-O e1g1 2 0"}},
      {kBlackCastlingFen, {"O-O-O e8a8 1 0", "O-O e8h8 1 0"}},
      {kRookOnE1Fen, {"- e1h1 6 0", "Ra1+ e1a1 2 0"}},
      {kPromotionFen, {"bxa8=Q+ b7a8q 8 0", "b8=N b7b8n 2 0", "- b7b8 5 0"}},
      {"rnbqkbnr/pppppppp/8/8/8/7P/PPPPPPP1/RNBQKBNR b KQkq", {}},
  };
  for (const auto& c : kCases) {
    SetPosition(c.fen);
    EXPECT_EQ(Listing(), c.listing) << c.fen;
  }
}

TEST_F(PolyglotBookTest, ChoosesTheHeaviestOrByWeightAndNeverAnUnplayableEntry) {
  WriteAndOpen(FixtureEntries());
  SetPosition(kStartFen);
  std::vector<PolyglotCandidate> candidates;
  Listing(&candidates);
  ASSERT_EQ(candidates.size(), 5u);
  auto chosen = [&](bool best, uint32_t r) {
    const int i = PickPolyglotMove(candidates.data(), static_cast<int>(candidates.size()), best, r);
    return i < 0 ? std::string("none") : std::string(PolyglotMoveText(candidates[i].entry.move));
  };
  // e2e5 is heavier but illegal: the heaviest playable entry is e2e4.
  EXPECT_EQ(chosen(true, 12345), "e2e4");
  // By weight the playable entries share 40: e2e4 takes 0-29, d2d4 30-39.
  const struct {
    uint32_t r;
    const char* move;
  } kDraws[] = {{0, "e2e4"}, {29, "e2e4"}, {30, "d2d4"}, {39, "d2d4"}, {40, "e2e4"}, {4000000039u, "d2d4"}};
  for (const auto& d : kDraws) EXPECT_EQ(chosen(false, d.r), d.move) << d.r;
  // Nothing playable: no choice.
  std::vector<PolyglotCandidate> unplayable = {candidates[1], candidates[3], candidates[4]};
  EXPECT_EQ(PickPolyglotMove(unplayable.data(), 3, false, 7), -1);
  EXPECT_EQ(PickPolyglotMove(unplayable.data(), 3, true, 7), -1);
}

TEST_F(PolyglotBookTest, RefusesFilesThatAreNoBookAndKeepsTheOpenOne) {
  WriteAndOpen(FixtureEntries());
  const std::string open_path = polyglot_book.path;
  folder_.Write("odd.bin", std::string(17, 'x'));
  folder_.Write("empty.bin", "");
  mkdir(folder_.File("folder.bin").c_str(), 0700);
  const struct {
    std::string path;
    std::string reason;
  } kCases[] = {
      {folder_.File("missing.bin"),
       "cannot read " + folder_.File("missing.bin") + ": No such file or directory"},
      {folder_.File("odd.bin"), "is not a Polyglot book: its size, 17 bytes, is not a multiple of 16"},
      {folder_.File("empty.bin"), "is not a Polyglot book: it is empty"},
      {folder_.File("folder.bin"), "not a file"},
  };
  for (const auto& c : kCases) {
    std::string problem;
    EXPECT_FALSE(OpenPolyglotBook(c.path, &problem)) << c.path;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    EXPECT_EQ(polyglot_book.path, open_path);
    SetPosition(kStartFen);
    EXPECT_EQ(Listing().size(), 5u) << "the open book answers after " << c.path;
  }
  rmdir(folder_.File("folder.bin").c_str());
}

TEST_F(PolyglotBookTest, PathsOfAnyLength) {
  // Folders of 200 characters, three deep: far beyond every fixed buffer of the program.
  std::string path = folder_.path;
  std::vector<std::string> folders;
  for (int i = 0; i < 3; i++) {
    path += "/" + std::string(200, static_cast<char>('a' + i));
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    folders.push_back(path);
  }
  const std::string file = path + "/a book with blanks.bin";
  WritePolyglotFile(file, FixtureEntries());
  std::string problem;
  ASSERT_TRUE(OpenPolyglotBook(file, &problem)) << problem;
  EXPECT_EQ(polyglot_book.path, file);
  SetPosition(kStartFen);
  EXPECT_EQ(Listing().size(), 5u);
  ClosePolyglotBook();
  std::remove(file.c_str());
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) rmdir(it->c_str());
}

}  // namespace
