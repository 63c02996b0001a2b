// The book at the root of a search: books built from small PGN texts, probed
// through IterativeDeepen as the program's own moves are.
#include <gtest/gtest.h>

#include <string>

#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "book/book.h"
#include "book/book_file.h"
#include "book/book_test_support.h"
#include "book/polyglot_book.h"
#include "book/polyglot_test_support.h"
#include "driver/search_start.h"
#include "search/search_fixture.h"

namespace {

class BookProbeTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    moves_since_book = 0;
    book_select_mode = 2;
    book_choice_width = 5;
    book_accept_flags = BOOK_FLAGS_ALL & ~(BOOK_FLAG_NEVER | BOOK_FLAG_RARELY);
    book_reject_flags = BOOK_FLAG_NEVER | BOOK_FLAG_RARELY;
  }
  void TearDown() override {
    CloseBookFiles();
    ClosePolyglotBook();
    polyglot_best_move = false;
    analysis_active = 0;
    book_select_mode = 2;
    book_accept_flags = BOOK_FLAGS_ALL & ~(BOOK_FLAG_NEVER | BOOK_FLAG_RARELY);
    book_reject_flags = BOOK_FLAG_NEVER | BOOK_FLAG_RARELY;
    SearchTest::TearDown();
  }

  // Builds book.bin (and books.bin when given) and opens them as the program does.
  void Books(const std::string& book, const std::string& books = "") {
    testing::internal::CaptureStdout();
    ASSERT_TRUE(BuildTestBook(folder_, book));
    if (!books.empty()) {
      ASSERT_TRUE(BuildTestBook(folder_, books, BOOK_DEFAULT_MAXPLY, "books.bin"));
    }
    OpenBookFiles(folder_.path.c_str());
    testing::internal::GetCapturedStdout();
  }

  // Plays the game moves from the standard position, as the main loop does.
  void Play(const std::vector<std::string>& moves) {
    Load(kStartFen);
    for (const std::string& text : moves) {
      const Move move = ParseMove(text.c_str(), side_to_move, 1);
      ASSERT_NE(move, 0u) << text;
      PlayGameMove(BoardState, move, side_to_move);
      side_to_move ^= 1;
    }
    ply_state[1] = ply_state[0];
  }

  // The program's move for the side to move, "" when the book gave none.
  std::string BookMove() {
    fixed_depth = 1;
    testing::internal::CaptureStdout();
    const int side = side_to_move;
    const SearchResult& result = SearchGame(side, GameSearchLimits());
    output_ = testing::internal::GetCapturedStdout();
    fixed_depth = 0;
    if (!last_move_from_book) return "";
    return FormatMove(result.line.path[1], side);
  }

  static std::string Games(const std::string& moves, int count, const char* result = "1-0") {
    std::string text;
    for (int i = 0; i < count; i++)
      text += std::string("[Result \"") + result + "\"]\n" + moves + " " + result + "\n";
    return text;
  }

  TestFolder folder_;
  std::string output_;
};

TEST_F(BookProbeTest, PlaysTheOnlyBookMoveAndNothingOutOfBook) {
  Books(Games("1. e4 e5 2. Nf3", 3));
  Play({});
  EXPECT_EQ(BookMove(), "e4");
  // No nodes means that the move came straight from the book.
  EXPECT_EQ(SearchNodes(), 0u);
  Play({"e4", "e5"});
  EXPECT_EQ(BookMove(), "Nf3");
  Play({"d4"});
  EXPECT_EQ(BookMove(), "");  // not in the book: searched
  EXPECT_GT(SearchNodes(), 0u);
  Play({});
  // The start position is in the book, so the empty answer below comes from this counter alone.
  moves_since_book = 4;
  EXPECT_EQ(BookMove(), "");
}

TEST_F(BookProbeTest, RepetitionOfAGamePositionEndsTheBook) {
  Books(Games("1. Nf3 Nf6 2. Ng1 Ng8 3. e4", 2) + Games("1. Nf3 Nf6 2. Ng1", 2));
  // The knights are home again, so the book offers the moves of the start position, e4 among them.
  // The expected answer is still empty: a repeating candidate ends the use of the book instead of
  // merely being dropped.
  Play({"Nf3", "Nf6", "Ng1", "Ng8"});
  // Nf3 would repeat the position after the first move.
  EXPECT_EQ(BookMove(), "");
}

TEST_F(BookProbeTest, RejectedAndNeverWonMovesAreDroppedUnlessAccepted) {
  Books(Games("1. e4?", 5) + Games("1. d4", 1) + Games("1. c4", 4, "0-1"));
  Play({});
  EXPECT_EQ(BookMove(), "d4");  // e4 is rejected, c4 never won
  book_accept_flags = BookFlagsFromText("?");
  // The flag has to leave the reject set as well, since its default contains the "?" flag. Moves
  // marked as never to be played stay rejected.
  book_reject_flags &= ~book_accept_flags;
  EXPECT_EQ(BookMove(), "e4");  // accepted, and preferred as the flagged move
}

TEST_F(BookProbeTest, AlwaysPlayInModeZeroNeedsNoSearch) {
  Books(Games("1. d4", 50) + Games("1. e4/!!", 1) + Games("1. c4", 20));
  book_select_mode = 0;
  Play({});
  // One game against 50 and 20 is enough, because the flag forces the choice. Mode 0 would
  // otherwise search among the candidates, as the next test shows.
  EXPECT_EQ(BookMove(), "e4");
  EXPECT_EQ(SearchNodes(), 0u);
}

TEST_F(BookProbeTest, ModeZeroSearchesAmongTheBestBookMoves) {
  Books(Games("1. d4", 50) + Games("1. e4", 30) + Games("1. c4", 20) + Games("1. a3", 20));
  book_select_mode = 0;
  book_choice_width = 2;
  verbose_level = 1;
  Play({});
  const std::string move = BookMove();
  EXPECT_TRUE(move == "d4" || move == "e4") << move;
  EXPECT_GT(SearchNodes(), 0u);
  // The printed list is made before the width of 2 is applied, so it names four moves although two
  // are searched.
  EXPECT_NE(output_.find("book moves {d4, e4, c4, a3}"), std::string::npos) << output_;
}

TEST_F(BookProbeTest, ShortBookAddsFlagsAndMoves) {
  Books(Games("1. e4", 30) + Games("1. d4", 30), Games("1. d4/!", 1));
  Play({});
  EXPECT_EQ(BookMove(), "d4");
  // The open files have to be closed before the books are built again under the same names. The
  // position needs no new set-up, as neither the probe nor the build changes it.
  CloseBookFiles();
  Books(Games("1. e4", 30), Games("1. Nf3/!", 1));
  EXPECT_EQ(BookMove(), "Nf3");  // known only to books.bin
}

TEST_F(BookProbeTest, StatisticsTableAndCommentary) {
  Books(Games("1. e4", 3) + Games("1. e4", 1, "1/2-1/2") + Games("1. d4", 1) + Games("1. d4", 1, "0-1"));
  show_book_statistics = 1;
  verbose_level = 2;
  Play({});
  // The returned move is ignored because the pick may fall on either candidate; the text left in
  // output_ is what counts.
  BookMove();
  show_book_statistics = 0;
  EXPECT_NE(output_.find("  move      wins   draws  losses %play  w/l ratio    score   learn\n"),
            std::string::npos);
  // The share covers lost games too: e4 has 4 of 6 games, 66 percent after truncation, and d4 has
  // 2 of 6. d4 stays under consideration because its one win times 5 is not below the 4 games of
  // e4.
  EXPECT_NE(output_.find("    e4         3       1       0   66%     3.0       0.130      0/0\n"),
            std::string::npos)
      << output_;
  EXPECT_NE(output_.find("    d4         1       0       1   33%     1.0       0.130      0/0\n"),
            std::string::npos)
      << output_;
  EXPECT_NE(output_.find("               book moves {e4, d4}\n"), std::string::npos);
  EXPECT_NE(output_.find("               moves considered {e4, d4}\n"), std::string::npos);
}

TEST_F(BookProbeTest, DamagedBooksGiveAMessageAndNoMove) {
  Books(Games("1. e4", 3));
  CloseBookFiles();
  std::string bytes = folder_.Read("book.bin");
  Play({});
  // The index entry to damage belongs to the start position, which Play has just set up; harming
  // another cluster would go unnoticed by the probe.
  const int cluster = BookCluster(BoardState.hash_key);
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } kCases[] = {
      {"short", bytes.substr(0, 1000), "too short to hold its index"},
      {"cluster beyond the end",
       [&] {
         std::string b = bytes;
         // An offset of 1 << 30 is far past the end of this file yet still positive as a signed
         // 32-bit number.
         PutLittle32(reinterpret_cast<unsigned char*>(&b[4 * cluster]), 1u << 30);
         return b;
       }(),
       "lies outside the file"},
      {"count beyond the end",
       [&] {
         std::string b = bytes;
         const uint32_t offset = GetLittle32(reinterpret_cast<const unsigned char*>(&b[4 * cluster]));
         // The intact cluster holds one record, so a count of 1000 claims 24000 bytes that are not
         // there.
         PutLittle32(reinterpret_cast<unsigned char*>(&b[offset]), 1000);
         return b;
       }(),
       "runs past the end of the file"},
      {"truncated records", bytes.substr(0, bytes.size() - 10), "runs past the end of the file"},
  };
  for (const auto& c : kCases) {
    folder_.Write("book.bin", c.bytes);
    testing::internal::CaptureStdout();
    OpenBookFiles(folder_.path.c_str());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(BookMove(), "") << c.name;
    // Some damage may be reported on opening and some on probing, so both outputs are searched
    // together.
    output += output_;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.name << ": " << output;
    CloseBookFiles();
  }
}

// A Polyglot book the user names is asked first, at every move; where it holds
// nothing playable the program's own book answers.
TEST_F(BookProbeTest, NamedPolyglotBookAnswersBeforeTheOwnBook) {
  Books(Games("1. d4 d5 2. c4", 3));
  const uint64_t start = 0x463b96181691fc9cULL;
  WritePolyglotFile(folder_.File("polyglot.bin"), {{start, PolyglotMoveWord("e2e4"), 5, 0},
                                                   {start, PolyglotMoveWord("e2e5"), 50, 0},
                                                   {start, PolyglotMoveWord("g1f3"), 0, 0}});
  std::string problem;
  ASSERT_TRUE(OpenPolyglotBook(folder_.File("polyglot.bin"), &problem)) << problem;
  verbose_level = 2;
  Play({});
  // e2e5 is heavier but no legal move, g1f3 has no weight: e4 is all there is.
  for (const bool best : {true, false}) {
    polyglot_best_move = best;
    EXPECT_EQ(BookMove(), "e4");
    EXPECT_EQ(SearchNodes(), 0u);
  }
  EXPECT_NE(output_.find("               polyglot book moves {e4 100%}\n"), std::string::npos) << output_;
  EXPECT_NE(output_.find("               book   0.0s    100%    e4\n"), std::string::npos) << output_;
  moves_since_book = 4;
  EXPECT_EQ(BookMove(), "e4");  // not bound to the own book's three moves
  moves_since_book = 0;
  Play({"d4", "d5"});
  EXPECT_EQ(BookMove(), "c4");  // nothing here in the Polyglot book
  // The analysis loop, and a root move the user named, are not answered from the
  // Polyglot book.
  Play({});
  analysis_active = 1;
  EXPECT_EQ(BookMove(), "d4");
  analysis_active = 0;
  forced_root_move = ParseMove("Nf3", side_to_move, 1);
  EXPECT_EQ(BookMove(), "d4");
  forced_root_move = 0;
  ClosePolyglotBook();
  EXPECT_EQ(BookMove(), "d4");
}

}  // namespace
