// Position learning: when a position is learned, the entry and the text record it
// leaves, the ring of position.bin, damaged headers, the import of position.lrn
// and the search meeting a learned score.
#include "book/learn_position.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/make_move.h"
#include "board/notation_in.h"
#include "book/book.h"
#include "book/book_format.h"
#include "book/book_test_support.h"
#include "book/learn.h"
#include "book/learn_import.h"
#include "driver/search_start.h"
#include "eval/score.h"
#include "platform/output.h"
#include "platform/text.h"
#include "search/learn_hook.h"
#include "search/search_fixture.h"
#include "search/search_state.h"

namespace {

// Runs position learning against real files in a private folder and checks the bytes and text it
// leaves. A LearningFiles turns learning on and opens the files; a test then sets a board, fakes
// the searched line with SearchedLine, calls LearnPositionScore or ImportLearning inside Quiet,
// and reads position.bin and position.lrn back. The board, learning_mode, moves_since_book and the
// open file handles are globals, so the files must be opened first and the position set before a
// move is parsed or learned. The last test stores an entry directly and lets a search find it.
struct LearningFiles {
  TestFolder folder;
  LearningFiles() {
    EnsureTables();
    learning_mode = LEARN_BOOK | LEARN_POSITION;
    OpenLearningFiles(folder.path.c_str());
  }
  // The body runs before the folder member is destroyed, so the files are closed while their
  // folder still exists. Resetting moves_since_book keeps one test's distance from the book out of
  // the next.
  ~LearningFiles() {
    CloseLearningFiles();
    moves_since_book = 0;
  }
  // Reads through the global position_bin_file, so with two LearningFiles alive it gives the
  // header of the one opened last, whichever object is asked.
  PositionHeader Header() const {
    PositionHeader header;
    ReadPositionHeader(position_bin_file, &header);
    return header;
  }
};

// Returns what run printed, so a test can check it or drop it. Calls must not be nested:
// GoogleTest allows one capture of stdout at a time.
std::string Quiet(const std::function<void()>& run) {
  testing::internal::CaptureStdout();
  const int saved = verbose_level;
  verbose_level = 9;
  run();
  verbose_level = saved;
  return testing::internal::GetCapturedStdout();
}

// The line of the search that chose move at iteration depth.
LineRecord searched_line;
// Moves start at path[1], so line_end 1 means a line of a single move. The iteration must fit in 8
// bits.
void SearchedLine(Move move, int iteration) {
  searched_line.path[1] = move;
  searched_line.line_end = 1;
  searched_line.line_depth = static_cast<uint8_t>(iteration);
}

struct ThresholdCase {
  std::string name;
  int previous, value, moves_out_of_book;
  bool learned;
};

class PositionThresholds : public testing::TestWithParam<ThresholdCase> {};

// The entry count and the printed message are checked together, so a case fails if a position is
// stored silently or announced without being stored.
TEST_P(PositionThresholds, FallFloorAndDistanceFromTheBook) {
  const ThresholdCase& c = GetParam();
  LearningFiles files;
  SetPosition(kStartFen);
  SearchedLine(ParseMove("e4", 1, 1), 5);
  moves_since_book = c.moves_out_of_book;
  const std::string said = Quiet([&] { LearnPositionScore(1, c.previous, c.value, searched_line); });
  EXPECT_EQ(files.Header().entry_count, c.learned ? 1 : 0);
  EXPECT_EQ(said.find("learning position, wtm=1  value=") != std::string::npos, c.learned) << said;
}

// The cases sit in pairs on both sides of each limit. A fall from 0 to -333 is learned and one to
// -332 is not. From -2000 a fall of 333 still counts, but from -2001 even a fall of 999 does not,
// because the earlier score was already too low. Ten moves out of book is the last distance that
// learns.
INSTANTIATE_TEST_SUITE_P(Cases, PositionThresholds,
                         testing::Values(ThresholdCase{"fall_of_333", 0, -333, 0, true},
                                         ThresholdCase{"fall_of_332", 0, -332, 0, false},
                                         ThresholdCase{"from_minus_2000", -2000, -2333, 3, true},
                                         ThresholdCase{"from_minus_2001", -2001, -3000, 3, false},
                                         ThresholdCase{"ten_moves_out", 500, 0, 10, true},
                                         ThresholdCase{"eleven_moves_out", 500, 0, 11, false}),
                         [](const testing::TestParamInfo<ThresholdCase>& info) { return info.param.name; });

// The black pawn on d4 can take on e3, so the en passant target is a real capture that the key,
// the text and the import all have to carry.
constexpr const char* kAfterDoubleStep = "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3";

TEST(PositionLearning, EntryBitsTextRecordAndTheImportOfIt) {
  LearningFiles files;
  // The name ends up in the White tag of the record, because the score is learned for Black.
  CopyText(opponent_name, sizeof opponent_name, "tester");
  SetPosition(kAfterDoubleStep);
  ASSERT_EQ(ply_state[0].ep_target_square, 20);  // e3
  const uint64_t key = BoardState.hash_key;
  const Move move = ParseMove("dxe3", 0, 1);
  ASSERT_NE(move, 0u);
  SearchedLine(move, 12);
  Quiet([&] { LearnPositionScore(0, 100, -400, searched_line); });

  // The first entry of the empty file in slot 0, at offset 8: depth 12 as 660.
  const std::string bytes = files.folder.Read("position.bin");
  // 8 bytes of header and one entry of 16.
  ASSERT_EQ(bytes.size(), 24u);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  EXPECT_EQ(GetLittle32(data), 1u);
  EXPECT_EQ(GetLittle32(data + 4), 0u);
  // The word packs, from the low end, 16 bits of depth, 21 of move, 6 that are zero here, 19 of
  // value and 2 zero bits. The value is stored with MATE added, so -400 goes in as a positive
  // number.
  const uint64_t word = GetLittle64(data + 8);
  EXPECT_EQ(word & 0xffff, 660u);
  EXPECT_EQ((word >> 16) & 0x1fffff, move);
  EXPECT_EQ((word >> 37) & 0x3f, 0u);
  EXPECT_EQ((word >> 43) & 0x7ffff, static_cast<uint64_t>(MATE - 400));
  EXPECT_EQ(word >> 62, 0u);
  EXPECT_EQ(GetLittle64(data + 16), key);

  // The text shows 60 times the iteration, and the target square of the double step.
  const std::string record = "[White \"tester\"]\n[Black \"Marlix v0.1\"]\n[Date \"" +
                             std::string(LearnDate()) +
                             "\"]\nsetboard rnbqkbnr/ppp1pppp///3pP//PPPP1PPP/RNBQKBNR/ b KQkq e3\n{-400 " +
                             std::to_string(move) + " 720}\n";
  EXPECT_EQ(files.folder.Read("position.lrn"), "position\n" + record);

  // Imported elsewhere, the record keeps its position (target included) and
  // stores the depth it shows.
  LearningFiles other;
  // Differs from the recorded position in side to move and in the e2 pawn, so the last two checks
  // can tell whether the import put the board back.
  SetPosition(kStartFen);
  const std::string said = Quiet([&] { ImportLearning(files.folder.File("position.lrn").c_str(), false); });
  EXPECT_EQ(said, "added 1 new positions to position.bin\n      1 total positions in position.bin\n");
  const std::string imported = other.folder.Read("position.bin");
  ASSERT_EQ(imported.size(), 24u);
  const auto* in = reinterpret_cast<const unsigned char*>(imported.data());
  // The import takes 720 as it stands, so this word differs in its depth bits from the 660 stored
  // when the position was learned.
  EXPECT_EQ(GetLittle64(in + 8), PositionData(720, move, -400, 0));
  EXPECT_EQ(GetLittle64(in + 16), key);
  EXPECT_EQ(other.folder.Read("position.lrn"), "position\n" + record);
  // The game on the board is the one before the import.
  EXPECT_EQ(side_to_move, 1);
  // Squares count from a1 as 0, so 12 is e2, which is empty in the imported position.
  EXPECT_EQ(BoardState.board[12], PAWN);
}

// Empty squares at the end of a rank are left out and each rank closes with a slash, the last
// included. An empty rank is therefore a bare slash, and without castling rights the text ends in
// the blank after the side.
TEST(PositionLearning, PositionTexts) {
  EnsureTables();
  char text[128];
  SetPosition(kStartFen);
  PositionText(text, sizeof text, 1);
  EXPECT_STREQ(text, "rnbqkbnr/pppppppp/////PPPPPPPP/RNBQKBNR/ w KQkq");
  SetPosition("4k3/8/8/8/8/8/8/4K3 w");
  PositionText(text, sizeof text, 1);
  EXPECT_STREQ(text, "4k///////4K/ w ");
}

// A position.bin of count entries, the newest in slot last, as long as needed.
void WriteRing(const TestFolder& folder, int32_t count, int32_t last, long entries) {
  // The length follows entries and not count, so a header can claim more than the file holds.
  std::string bytes(POSITION_HEADER_BYTES + POSITION_ENTRY_BYTES * entries, '\0');
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  PutLittle32(data, static_cast<uint32_t>(count));
  PutLittle32(data + 4, static_cast<uint32_t>(last));
  folder.Write("position.bin", bytes);
}

TEST(PositionLearning, TheRingWrapsAndStaysFull) {
  struct Case {
    int32_t count, last;
    int32_t next_count, next_slot;
  };
  // The next slot is last + 1, back to 0 after 65535, and the count stops at 65536. An empty file
  // has last = -1, which makes its first slot 0. In a full ring with last = 200, slot 201 is
  // overwritten.
  for (const Case& c : {Case{0, -1, 1, 0}, Case{65535, 65534, 65536, 65535}, Case{65536, 65535, 65536, 0},
                        Case{65536, 200, 65536, 201}}) {
    TestFolder folder;
    WriteRing(folder, c.count, c.last, c.count);
    // Opened for update, since a mode that truncates would lose the header just written.
    FILE* file = std::fopen(folder.File("position.bin").c_str(), "rb+");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(StorePositionEntry(file, 0x1234, 0xabcdef, true));
    PositionHeader header;
    EXPECT_TRUE(ReadPositionHeader(file, &header));
    EXPECT_EQ(header.entry_count, c.next_count);
    EXPECT_EQ(header.last_slot, c.next_slot);
    // Closing flushes the buffered writes before the file is read again by name.
    std::fclose(file);
    const std::string bytes = folder.Read("position.bin");
    const auto* entry = reinterpret_cast<const unsigned char*>(bytes.data()) + 8 + 16 * c.next_slot;
    EXPECT_EQ(GetLittle64(entry), 0x1234u);
    EXPECT_EQ(GetLittle64(entry + 8), 0xabcdefu);
  }
}

TEST(PositionLearning, HeadersThatDoNotFitAreReportedAndReadAsEmpty) {
  struct Case {
    const char* name;
    int32_t count, last;
    long entries;
  };
  // Until the ring is full, last must be count - 1, so a count of 5 needs slot 4 and not 2. The
  // truncated file needs 8 + 3 * 16 = 56 bytes and has 40.
  for (const Case& c : {Case{"negative count", -1, -1, 0}, Case{"slot beyond the ring", 3, 70000, 3},
                        Case{"slot not after its count", 5, 2, 5}, Case{"truncated", 3, 2, 2},
                        Case{"count beyond the ring", 70000, 5, 1}}) {
    SCOPED_TRACE(c.name);
    LearningFiles files;
    // The constructor has already opened a sound file. It is closed so that the damaged one can
    // replace it and be met by the next opening.
    CloseLearningFiles();
    WriteRing(files.folder, c.count, c.last, c.entries);
    const std::string said = Quiet([&] { OpenLearningFiles(files.folder.path.c_str()); });
    EXPECT_NE(said.find("position learning file [" + files.folder.path + "/position.bin] is damaged"),
              std::string::npos)
        << said;
    PositionHeader header;
    // A refused header still comes back with a count of 0, so a caller that ignores the result
    // sees an empty file.
    EXPECT_FALSE(ReadPositionHeader(position_bin_file, &header));
    EXPECT_EQ(header.entry_count, 0);
    // Loading finds nothing; the next learned position starts the ring again.
    moves_since_book = 0;
    Quiet([] { LoadPositionLearning(); });
    SetPosition(kStartFen);
    SearchedLine(ParseMove("e4", 1, 1), 3);
    Quiet([] { LearnPositionScore(1, 0, -500, searched_line); });
    EXPECT_TRUE(ReadPositionHeader(position_bin_file, &header));
    EXPECT_EQ(header.entry_count, 1);
    EXPECT_EQ(header.last_slot, 0);
  }
}

TEST(PositionImport, GarbageIsSkippedLineByLineAndClearStartsAfresh) {
  LearningFiles files;
  SetPosition(kStartFen);
  SearchedLine(ParseMove("e4", 1, 1), 3);
  Quiet([] { LearnPositionScore(1, 0, -500, searched_line); });
  // Two entries are there beforehand, so an import that failed to clear would end with four
  // instead of two.
  Quiet([] { LearnPositionScore(1, 0, -600, searched_line); });
  ASSERT_EQ(files.Header().entry_count, 2);

  const std::string good =
      "[White \"Marlix v0.1\"]\n[Black \"someone\"]\n[Date \"2026.01.01\"]\n"
      "setboard rnbqkbnr/pppppppp/////PPPPPPPP/RNBQKBNR/ w KQkq\n{-500 0 300}\n";
  files.folder.Write("in.lrn", "position\n" + good +
                                   "fen 3qk//////4P/4K/ w \n"      // 7: another word: read on after it
                                   "{-400 0 360}\n"                // 8
                                   "this line is noise\n"          // 9: taken as a position, none
                                   "{1 2 3}\n"                     // 10
                                   "setboard 9/9 w\n"              // 11: not a position
                                   "{5 5 5}\n"                     // 12
                                   "setboard 4k///////4K/ w \n"    // 13
                                   "{x y z}\n"                     // 14: not three numbers
                                   "{7 7 7}\n"                     // 15: no position before it
                                   "setboard 4k///////4K/ w \n");  // 16: no value after it
  const std::string said = Quiet([&] { ImportLearning(files.folder.File("in.lrn").c_str(), true); });
  const std::string in = files.folder.File("in.lrn");
  // Each message only has to occur somewhere in the output; their order is not checked.
  for (const std::string& expected :
       {std::string("ERROR.  missing setboard command in file.\n"), in + ", line 9: not a position; skipped.\n",
        in + ", line 11: not a position; skipped.\n",
        in + ", line 14: not a learned value, move and depth; skipped.\n",
        in + ", line 15: a value without its position; skipped.\n",
        in + ", line 16: a position without its value; skipped.\n",
        std::string("added 2 new positions to position.bin\n      2 total positions in position.bin\n")})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "---\n" << said;
  EXPECT_EQ(said.find(in + ", line 7"), std::string::npos) << said;
  // "clear" dropped the two learned before; position.lrn holds the two imported.
  EXPECT_EQ(files.Header().entry_count, 2);
  std::string record = good;
  // The import writes the current date into the record, not the one it read.
  record.replace(record.find("2026.01.01"), 10, LearnDate());
  const std::string lrn = files.folder.Read("position.lrn");
  // 9 is the length of "position" with its line break.
  EXPECT_EQ(lrn.substr(0, 9 + record.size()), "position\n" + record);
  // The record read with the word "fen" is written back with "setboard".
  EXPECT_NE(lrn.find("setboard 3qk//////4P/4K/ w \n{-400 0 360}\n", 9 + record.size()), std::string::npos)
      << lrn;
}

TEST(PositionImport, MissingFileAndImportIntoItself) {
  LearningFiles files;
  EXPECT_EQ(Quiet([&] { ImportLearning(files.folder.File("none.lrn").c_str(), false); }),
            "unable to open " + files.folder.File("none.lrn") + " for input\n");
  SetPosition(kStartFen);
  SearchedLine(ParseMove("e4", 1, 1), 3);
  Quiet([] { LearnPositionScore(1, 0, -500, searched_line); });
  // position.lrn imported into itself with clear: read before it is emptied.
  const std::string said = Quiet([&] { ImportLearning(files.folder.File("position.lrn").c_str(), true); });
  EXPECT_NE(said.find("added 1 new positions"), std::string::npos) << said;
  // The clear removes the learned entry and the import puts it back, so one remains, neither none
  // nor two.
  EXPECT_EQ(files.Header().entry_count, 1);
}

class LearnedSearch : public SearchTest {};

TEST_F(LearnedSearch, MeetsALearnedScore) {
  LearningFiles files;
  // The position after 1.e4 learned as lost by 3 pawns for Black, searched deep.
  SetPosition(kStartFen);
  PlayGameMove(BoardState, ParseMove("e4", 1, 1), 1);
  // The value is from the view of the side to move, here Black, so -3000 reaches White at the root
  // as 3000.
  ASSERT_TRUE(StorePositionEntry(position_bin_file, PositionData(600, 0, -3000, 0), BoardState.hash_key, true));
  // The state is reset and the position loaded for each run, so the two searches differ only in
  // moves_since_book.
  auto search = [&](int out_of_book) {
    ResetSearchState();
    const int side = Load(kStartFen);
    moves_since_book = out_of_book;
    fixed_depth = 2;
    return SearchGame(side, GameSearchLimits()).score;
  };
  EXPECT_EQ(search(9), 3000);
  EXPECT_EQ(BestMove(), ParseMove("e4", 1, 1));
  // Ten moves out of book the learned positions are no longer loaded.
  EXPECT_LT(search(10), 1000);
}

}  // namespace
