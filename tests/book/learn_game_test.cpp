// Book learning over a whole game played through the program, the book.lrn it
// writes, and the import of that file into a fresh copy of the same book.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/setup.h"
#include "book/book.h"
#include "book/book_file.h"
#include "book/book_format.h"
#include "book/book_test_support.h"
#include "book/learn.h"
#include "book/learn_book.h"
#include "book/learn_import.h"
#include "driver/game_record.h"
#include "driver/transcript_support.h"
#include "platform/output.h"
#include "platform/text.h"

namespace {

constexpr const char* kGames = "[Event \"a\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n";
const std::vector<std::string> kLine = {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"};

std::string Quiet(const std::function<void()>& run) {
  testing::internal::CaptureStdout();
  const int saved = verbose_level;
  verbose_level = 9;
  run();
  verbose_level = saved;
  return testing::internal::GetCapturedStdout();
}

// The book's bytes with the learned word of each record of the first plies of
// the line as the shares of value give it, learned times over from nothing.
std::string WithLearnedLine(std::string bytes, int value, Side program, int plies = 6, int times = 1) {
  EnsureTables();
  SetPosition(kStartFen);
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  Side side = 1;
  for (int k = 0; k < plies; k++) {
    const Move move = ParseMove(kLine[k].c_str(), side, 1);
    const uint64_t parent = BoardState.hash_key;
    DoMove(BoardState, 0, move, side);
    const uint64_t key = BookKey(parent, BoardState.hash_key, side);
    UndoMove(BoardState, 0, move, side);
    const int32_t offset = static_cast<int32_t>(GetLittle32(data + 4 * BookCluster(parent)));
    const uint32_t n = GetLittle32(data + offset);
    for (uint32_t r = 0; r < n; r++) {
      unsigned char* record = data + offset + 4 + BOOK_RECORD_BYTES * r;
      if (GetLittle64(record) != key) continue;
      uint32_t learn = BOOK_LEARN_ZERO;
      for (int t = 0; t < times; t++) learn = LearnedWord(learn, LearnShare(value, k, plies, side != program));
      PutLittle32(record + 16, learn);
    }
    PlayGameMove(BoardState, move, side);
    side = !side;
  }
  return bytes;
}

// The learning files and book.bin of folder open as start-up opens them.
struct OpenedFolder {
  explicit OpenedFolder(const TestFolder& folder) {
    EnsureTables();
    OpenBookFile(book_file, folder.File("book.bin").c_str(), "rb+");
    OpenLearningFiles(folder.path.c_str());
  }
  ~OpenedFolder() {
    CloseLearningFiles();
    CloseBookFile(book_file);
  }
};

TEST(BookLearning, AGameThroughTheProgramAndTheImportOfItsLearning) {
  TestFolder game;
  ASSERT_TRUE(BuildTestBook(game, kGames));
  const std::string fresh_book = game.Read("book.bin");
  // Three book moves, two searches out of book, and the end of the game learns.
  game.Write("input.txt", "name tester\nrating 2500 3500\nsd 2\nponder off\ngo\ne5\nNc6\na6\nNf6\nend\n");
  const RunResult run = RunProgram(game.path, "", game.File("input.txt"));
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  std::smatch found;
  const std::regex analysis(
      "Learning analysis \\.\\.\\.\nworst=(-?\\d+)  best=(-?\\d+)  baw=(-?\\d+)  wab=(-?\\d+)\n"
      "(-?\\d+)\\((\\d+)\\) (-?\\d+)\\((\\d+)\\) \n");
  ASSERT_TRUE(std::regex_search(run.output, found, analysis)) << run.output;
  int values[LEARN_MOVES + 1] = {0, std::stoi(found[5]), std::stoi(found[7])};
  int depths[LEARN_MOVES + 1] = {0, std::stoi(found[6]), std::stoi(found[8])};
  const LearnedResult r = ChooseLearnedValue(values, depths, 2, 0);
  EXPECT_EQ(std::stoi(found[1]), r.worst);
  EXPECT_EQ(std::stoi(found[2]), r.best);
  const int learned = LearnScale(r.value, r.depth, -1000, r.value < 0);

  const std::string lrn = "[White \"Marlix v0.1\"]\n[Black \"tester\"]\n[Date \"" + std::string(LearnDate()) +
                          "\"]\n e4 e5 Nf3 Nc6 Bb5 a6 {" + std::to_string(learned) + " " +
                          std::to_string(r.depth) + " -1000}\n";
  EXPECT_EQ(game.Read("book.lrn"), lrn);
  const std::string learned_book = game.Read("book.bin");
  EXPECT_TRUE(learned_book == WithLearnedLine(fresh_book, learned, 1));
  EXPECT_TRUE(learned_book != fresh_book);

  // Imported into a fresh copy of the same book: the same bytes, the same record.
  TestFolder copy;
  ASSERT_TRUE(BuildTestBook(copy, kGames));
  {
    OpenedFolder opened(copy);
    const std::string said = Quiet([&] { ImportLearning(game.File("book.lrn").c_str(), false); });
    EXPECT_NE(said.find("added 1 learned book lines to book.bin\n"), std::string::npos) << said;
  }
  EXPECT_TRUE(copy.Read("book.bin") == learned_book);
  EXPECT_EQ(copy.Read("book.lrn"), lrn);

  // Once more without "clear": every record of the line learned twice.
  {
    OpenedFolder opened(copy);
    Quiet([&] { ImportLearning(game.File("book.lrn").c_str(), false); });
  }
  EXPECT_TRUE(copy.Read("book.bin") == WithLearnedLine(fresh_book, learned, 1, 6, 2));
  EXPECT_EQ(copy.Read("book.lrn"), lrn + lrn);

  // With "clear", imported into itself: the old learning goes, the file is read
  // before it is emptied, and both lines are learned again from nothing.
  {
    OpenedFolder opened(copy);
    Quiet([&] { ImportLearning(copy.File("book.lrn").c_str(), true); });
  }
  EXPECT_TRUE(copy.Read("book.bin") == WithLearnedLine(fresh_book, learned, 1, 6, 2));
  EXPECT_EQ(copy.Read("book.lrn"), lrn + lrn);
}

TEST(BookLearning, ALineOfBlackTakesItsSideFromTheTags) {
  TestFolder folder;
  ASSERT_TRUE(BuildTestBook(folder, kGames));
  const std::string fresh = folder.Read("book.bin");
  // Learned for Black over five plies: the tag names the program's side.
  folder.Write("black.lrn",
               "[White \"tester\"]\n[Black \"Marlix v0.1\"]\n[Date \"2026.01.01\"]\n"
               " e4 e5 Nf3 Nc6 Bb5 {-900 8 0}\n");
  {
    // A position set up for the game before does not change where lines begin.
    OpenedFolder opened(folder);
    CopyText(initial_position_text, sizeof initial_position_text, "4k3/8/8/8/8/8/8/4K3 w\n");
    Quiet([&] { ImportLearning(folder.File("black.lrn").c_str(), false); });
    initial_position_text[0] = '\0';
  }
  // All five plies, the last (Bb5, the opponent's) included; a6 is not in the line.
  EXPECT_TRUE(folder.Read("book.bin") == WithLearnedLine(fresh, -900, 0, 5));
  EXPECT_EQ(folder.Read("book.lrn"), "[White \"tester\"]\n[Black \"Marlix v0.1\"]\n[Date \"" +
                                         std::string(LearnDate()) + "\"]\n e4 e5 Nf3 Nc6 Bb5 {-900 8 0}\n");
}

TEST(BookLearning, GarbageLinesAreSkippedAndNamed) {
  TestFolder folder;
  ASSERT_TRUE(BuildTestBook(folder, kGames));
  const std::string fresh = folder.Read("book.bin");
  const std::string in = folder.File("in.lrn");
  folder.Write("in.lrn",
               "stray words before any record\n"                                  // 1
               "[White \"Marlix v0.1\"]\n[Black \"x\"]\n[Date \"2026.01.01\"]\n"  // 2-4
               " e4 e5 Nf3 Nc6 Bb5 a6 {oops}\n"                                   // 5
               "[White \"Marlix v0.1\"]\n[Black \"x\"]\n[Date \"2026.01.01\"]\n"  // 6-8
               " 1. e4 e5 2. Nf3 Qxz9 Nc6 Bb5 a6 {600 5 0}\n"                     // 9: Qxz9 passed over
               "[White \"Marlix v0.1\"]\n[Black \"x\"]\n[Date \"2026.01.01\"]\n"  // 10-12
               " e4 e5\n");                                                       // 13: no value
  std::string said;
  {
    OpenedFolder opened(folder);
    said = Quiet([&] { ImportLearning(in.c_str(), false); });
  }
  for (const std::string& expected :
       {in + ", line 1: not part of a learned line; skipped.\n",
        in + ", line 5: not a learned value, depth and rating difference; skipped.\n",
        in + ", line 10: a line without its learned value; skipped.\n",
        std::string("added 1 learned book lines to book.bin\n")})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "---\n" << said;
  EXPECT_TRUE(folder.Read("book.bin") == WithLearnedLine(fresh, 600, 1));
}

TEST(BookLearning, ABookThatCannotBeWrittenOrIsDamagedLeavesTheGameGoing) {
  TestFolder folder;
  ASSERT_TRUE(BuildTestBook(folder, kGames));
  const std::string fresh = folder.Read("book.bin");
  static LearnLine line;
  line.plies = static_cast<int>(kLine.size());
  for (int k = 0; k < line.plies; k++) CopyText(line.moves[k], LEARN_MOVE_TEXT, kLine[k].c_str());
  SetPosition(kStartFen);
  PlayGameMove(BoardState, ParseMove("d4", 1, 1), 1);
  const uint64_t game_key = BoardState.hash_key;
  {
    // Read-only: the learning says so, the book and the game stay as they were.
    OpenLearningFiles(folder.path.c_str());
    OpenBookFile(book_file, folder.File("book.bin").c_str(), "rb");
    const std::string said = Quiet([&] { LearnBookLine(line, 1, 600, 5, 0); });
    EXPECT_NE(said.find("is open for reading only; the learned result is not written into it."),
              std::string::npos)
        << said;
    CloseBookFile(book_file);
    CloseLearningFiles();
  }
  EXPECT_TRUE(folder.Read("book.bin") == fresh);
  EXPECT_EQ(BoardState.hash_key, game_key);
  // A cluster beyond the end of the file is reported and passed over.
  std::string damaged = fresh;
  damaged.resize(BOOK_CLUSTER_START + 10);
  folder.Write("book.bin", damaged);
  {
    OpenLearningFiles(folder.path.c_str());
    OpenBookFile(book_file, folder.File("book.bin").c_str(), "rb+");
    const std::string said = Quiet([&] { LearnBookLine(line, 1, 600, 5, 0); });
    EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    CloseBookFile(book_file);
    CloseLearningFiles();
  }
  EXPECT_TRUE(folder.Read("book.bin") == damaged);
  EXPECT_EQ(BoardState.hash_key, game_key);
}

TEST(BookLearning, NoBookOpenImportsNothing) {
  TestFolder folder;
  folder.Write("in.lrn", "[White \"Marlix v0.1\"]\n[Black \"x\"]\n[Date \"2026.01.01\"]\n e4 {1 2 3}\n");
  OpenLearningFiles(folder.path.c_str());
  const std::string said = Quiet([&] { ImportLearning(folder.File("in.lrn").c_str(), true); });
  CloseLearningFiles();
  EXPECT_EQ(said, "no book file is open; no learned lines imported.\n");
  EXPECT_EQ(folder.Read("book.lrn"), "");
}

}  // namespace

namespace {

// The game record of the line, then the program's moves out of book (White).
struct RecordedGame {
  explicit RecordedGame(const TestFolder& folder) {
    game_record_file = std::fopen(folder.File("game.001").c_str(), "w+");
    for (size_t k = 0; k < kLine.size(); k++)
      WriteGameSlot(static_cast<int>(k / 2 + 1), k % 2 == 0, kLine[k].c_str());
    ResetBookLearning();
  }
  ~RecordedGame() {
    std::fclose(game_record_file);
    game_record_file = nullptr;
    moves_since_book = 0;
    full_move_number = 1;
  }
  // The program's j-th move out of book reported as the main loop reports it.
  static void Report(int j, int value, int depth) {
    moves_since_book = j;
    full_move_number = 3 + j;  // White's move 3 + j played, Black to move
    LearnBookResult(1, value, depth, 0, 0);
  }
};

TEST(BookLearning, TenSearchesOutOfBookJudgeTheLineOnTheEleventh) {
  TestFolder folder;
  ASSERT_TRUE(BuildTestBook(folder, kGames));
  const std::string fresh = folder.Read("book.bin");
  OpenedFolder opened(folder);
  RecordedGame game(folder);
  rating_own = rating_opponent = 2500;
  // The scores fall after their best: the worst is learned, at its depth.
  const int values[11] = {0, 100, 400, 300, 250, 100, -200, -350, -100, -50, 0};
  std::string said;
  for (int j = 1; j <= 10; j++) said += Quiet([&] { RecordedGame::Report(j, values[j], 5 + j % 3); });
  EXPECT_EQ(said, "");
  EXPECT_EQ(folder.Read("book.lrn"), "");
  said = Quiet([&] { RecordedGame::Report(11, 999, 9); });
  EXPECT_NE(said.find("Learning analysis ...\nworst=-350  best=400  baw=0  wab=-350\n"
                      "100(6) 400(7) 300(5) 250(6) 100(7) -200(5) -350(6) -100(7) -50(5) 0(6) \n"),
            std::string::npos)
      << said;
  // The depth of the eleventh search is the deeper one.
  const int learned = LearnScale(-350, 9, 0, 1);  // -315
  EXPECT_TRUE(folder.Read("book.bin") == WithLearnedLine(fresh, learned, 1));
  const std::string record = "[White \"Marlix v0.1\"]\n[Black \"" + std::string(opponent_name) +
                             "\"]\n[Date \"" + LearnDate() + "\"]\n e4 e5 Nf3 Nc6 Bb5 a6 {" +
                             std::to_string(learned) + " 9 0}\n";
  EXPECT_EQ(folder.Read("book.lrn"), record);
  // Once per game: the forced learning at its end adds nothing.
  Quiet([] { LearnBookResult(1, 0, 0, 0, 1); });
  EXPECT_EQ(folder.Read("book.lrn"), record);
}

TEST(BookLearning, AResignationLearnsTheSameLine) {
  TestFolder folder;
  ASSERT_TRUE(BuildTestBook(folder, kGames));
  const std::string fresh = folder.Read("book.bin");
  OpenedFolder opened(folder);
  RecordedGame game(folder);
  rating_own = rating_opponent = 2500;
  RecordedGame::Report(1, 200, 4);
  RecordedGame::Report(2, 300, 4);
  // Resigning on the third move out of book: the counters are those before that
  // move is counted, and the line still ends where the book did.
  moves_since_book = 2;
  full_move_number = 6;
  Quiet([] { LearnBookResult(1, 0, 0, 0, 1); });
  EXPECT_TRUE(folder.Read("book.bin") == WithLearnedLine(fresh, LearnScale(300, 4, 0, 0), 1));
  EXPECT_NE(folder.Read("book.lrn").find(" e4 e5 Nf3 Nc6 Bb5 a6 {30 4 0}\n"), std::string::npos);
  // Fewer than two searches out of book: nothing to learn.
  ResetBookLearning();
  moves_since_book = 1;
  Quiet([] { LearnBookResult(1, 50, 4, 0, 0); });
  Quiet([] { LearnBookResult(1, 0, 0, 0, 1); });
  const std::string lrn = folder.Read("book.lrn");
  EXPECT_EQ(std::count(lrn.begin(), lrn.end(), '{'), 1);
}

}  // namespace

namespace {

TEST(LearningCommands, ImportThroughTheProgramAndFilesThatCannotBeMade) {
  TestFolder folder;
  ASSERT_TRUE(BuildTestBook(folder, kGames));
  folder.Write("lines.lrn",
               "[White \"Marlix v0.1\"]\n[Black \"x\"]\n[Date \"2026.01.01\"]\n e4 e5 {600 5 0}\n");
  folder.Write("input.txt", "import missing.lrn\nimport lines.lrn clear\nend\n");
  RunResult run = RunProgram(folder.path, "", folder.File("input.txt"));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("unable to open missing.lrn for input\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("added 1 learned book lines to book.bin\n"), std::string::npos) << run.output;
  EXPECT_EQ(folder.Read("book.lrn"), "[White \"Marlix v0.1\"]\n[Black \"x\"]\n[Date \"" +
                                         std::string(LearnDate()) + "\"]\n e4 e5 {600 5 0}\n");
  // A book folder that does not exist: each learning file is named as it fails.
  folder.Write("end.txt", "end\n");
  run = RunProgram(folder.path, "bookpath=nowhere", folder.File("end.txt"));
  EXPECT_NE(run.output.find("unable to open book learning file [nowhere/book.lrn].\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("unable to open position learning file [nowhere/position.bin].\n"),
            std::string::npos)
      << run.output;
}

}  // namespace
