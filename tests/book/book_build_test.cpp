/*
 * Each test builds an opening book from a short game text in its own folder, reads the finished
 * file back and checks its records, the printed report or what is left on disk. Report runs a
 * build and returns what it printed; KeyBetween and FindRecord then locate a single move's record.
 * The board is global, so loading a position or replaying a game replaces whatever stood there
 * before. One test instead fills that global state first and checks that a build puts it back.
 */
#include "book/book_build.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "book/book_test_support.h"
#include "platform/replaced_file.h"

namespace {

// The key of the position after a move, from the two positions' own set-up texts.
uint64_t KeyBetween(const char* before, const char* after, int side) {
  // Both loads overwrite BoardState, so the parent's key has to be copied out before the second
  // one. The side passed on is the one that makes the move, not the one to move afterwards.
  LoadFenText(before, 0);
  const uint64_t parent = BoardState.hash_key;
  LoadFenText(after, 0);
  return BookKey(parent, BoardState.hash_key, side);
}

// The pointer aims into the book's own vector, so it holds only while that BookContents lives
// unchanged. A missing key gives null, which callers must test before use.
const BookRecord* FindRecord(const BookContents& book, uint64_t key) {
  for (const BookRecord& record : book.records)
    if (record.key == key) return &record;
  return nullptr;
}

std::string Report(const TestFolder& folder, const std::string& pgn, int maxply = BOOK_DEFAULT_MAXPLY) {
  // A failed build is recorded without leaving the function, so the capture is always ended and
  // the text returned.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(BuildTestBook(folder, pgn, maxply));
  return testing::internal::GetCapturedStdout();
}

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";
// These texts name the en-passant square behind the pawn that has just moved two squares, so that
// the loaded position is the one reached by playing the move.
constexpr const char* kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";
constexpr const char* kAfterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6";
constexpr const char* kAfterE4C5 = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6";

TEST(BookBuild, RecordsCountResultsPerMoveAndLayTheFileOut) {
  TestFolder folder;
  // The games share their first move, so e4 gathers one win, one draw and one loss. The reply e5
  // gets a win and a loss from games one and three, and c5 only the draw of game two.
  Report(folder,
         "[Event \"one\"]\n[Result \"1-0\"]\n1. e4 e5 1-0\n"
         "[Event \"two\"]\n[Result \"1/2-1/2\"]\n1. e4 c5 1/2-1/2\n"
         "[Event \"three\"]\n[Result \"0-1\"]\n1. e4 e5 0-1\n");
  const std::string bytes = folder.Read("book.bin");
  const BookContents book = ReadWholeBook(bytes);
  ASSERT_EQ(book.records.size(), 3u);
  // Three positions before a move, each its own cluster here: 4 bytes of count
  // per cluster and 24 per record after the index.
  EXPECT_EQ(bytes.size(), static_cast<size_t>(BOOK_CLUSTER_START + 4 * book.clusters.size() + 24 * 3));

  const BookRecord* e4 = FindRecord(book, KeyBetween(kStart, kAfterE4, WHITE));
  const BookRecord* e5 = FindRecord(book, KeyBetween(kAfterE4, kAfterE4E5, BLACK));
  const BookRecord* c5 = FindRecord(book, KeyBetween(kAfterE4, kAfterE4C5, BLACK));
  ASSERT_TRUE(e4 && e5 && c5);
  // The arguments run flags, White wins, draws, Black wins, the reverse of the order in which the
  // bytes lie in the file.
  EXPECT_EQ(e4->book_status, BookStatus(0, 1, 1, 1));
  EXPECT_EQ(e5->book_status, BookStatus(0, 1, 0, 1));
  EXPECT_EQ(c5->book_status, BookStatus(0, 0, 1, 0));
  EXPECT_EQ(e4->book_learn, BOOK_LEARN_ZERO);

  // The bytes of the first move's record, little-endian: key, Black wins, draws,
  // White wins, flags, the learned word and four reserved zeros.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The file starts with an index of 4-byte offsets, one per cluster number. The move's own key
  // serves to find the entry because it falls in the same cluster as the position before the move.
  const int32_t offset = static_cast<int32_t>(GetLittle32(data + 4 * BookCluster(e4->key)));
  ASSERT_GE(offset, BOOK_CLUSTER_START);
  // The offset leads to the cluster's record count, and the first record begins 4 bytes further
  // on. The count is one because e5 and c5 belong to a different position.
  EXPECT_EQ(GetLittle32(data + offset), 1u);
  const std::string record = bytes.substr(offset + 4, 24);
  std::string expected(24, '\0');
  for (int i = 0; i < 8; i++) expected[i] = static_cast<char>(e4->key >> (8 * i));
  // Each count takes two bytes, low byte first, so a count of one sets only the even byte; the
  // zero fill supplies the rest, including the flags at 14 and 15.
  expected[8] = 1;   // Black won one
  expected[10] = 1;  // one draw
  expected[12] = 1;  // White won one
  expected[16] = '\xff';
  expected[17] = '\xff';
  expected[18] = '\x7f';
  EXPECT_EQ(record, expected);
}

TEST(BookBuild, CountsStopAt65535) {
  TestFolder folder;
  std::string pgn;
  // Two games more than a 16-bit count can hold: a counter that wrapped would end at 1 instead of
  // 65535.
  for (int i = 0; i < 65537; i++) pgn += "[Result \"1-0\"]\n1. d4 1-0\n";
  Report(folder, pgn);
  const BookContents book = ReadWholeBook(folder.Read("book.bin"));
  ASSERT_EQ(book.records.size(), 1u);
  EXPECT_EQ(BookWhiteWins(book.records[0].book_status), 65535);
  EXPECT_EQ(BookBlackWins(book.records[0].book_status), 0);
}

TEST(BookBuild, PlyLimitContinuesOnlyThroughUnbrokenCaptures) {
  const struct {
    int maxply;
    const char* game;
    size_t records;
    const char* discarded;
  } kCases[] = {
      {1, "1. e4 d5 2. exd5 Qxd5", 1, "discarded 3 moves (maxply=1)."},
      // e4 d5 within the limit; exd5 and Qxd5 capture on; Nc3 ends it, so the
      // later capture is not recorded.
      {2, "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qxa2", 4, "discarded 2 moves (maxply=2)."},
      {2, "1. e4 d5 2. Nc3 dxe4 3. Nxe4", 2, "discarded 3 moves (maxply=2)."},
  };
  for (const auto& c : kCases) {
    TestFolder folder;
    const std::string report = Report(folder, std::string("[Result \"1-0\"]\n") + c.game + " 1-0\n", c.maxply);
    EXPECT_EQ(ReadWholeBook(folder.Read("book.bin")).records.size(), c.records) << c.game;
    EXPECT_NE(report.find(c.discarded), std::string::npos) << report;
  }
}

TEST(BookBuild, MoveFlagsFromSlashesAndMarks) {
  TestFolder folder;
  Report(folder, "[Result \"1-0\"]\n1. e4/!! e5 2. d4? exd4 3. Nf3?! Nc6/=3 1-0\n");
  const BookContents book = ReadWholeBook(folder.Read("book.bin"));
  std::multiset<int> flags;
  for (const BookRecord& record : book.records) flags.insert(BookFlags(record.book_status));
  // The values are listed in the order of play: 16 for e4/!!, 0 for e5, 2 for d4?, 0 for exd4, 10
  // for Nf3?! and 4 with 2048 for Nc6/=3. A multiset is compared because the records need not come
  // in that order, and 0 occurs twice.
  EXPECT_EQ(flags, (std::multiset<int>{16, 0, 2, 0, 10, 4 | 2048}));
}

TEST(BookBuild, OneClusterPerTopBitsOfThePositionsBeforeEachMove) {
  TestFolder folder;
  const char* game = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O";
  Report(folder, std::string("[Result \"1-0\"]\n") + game + " 1-0\n");
  // The positions before each move, replayed here.
  LoadFenText(kStart, 0);
  std::set<int> expected;
  int side = WHITE;
  char text[8];
  for (const char* p = game; *p;) {
    while (*p == ' ') p++;
    int n = 0;
    while (p[n] && p[n] != ' ') n++;
    std::snprintf(text, sizeof text, "%.*s", n, p);
    p += n;
    // Move numbers are skipped by their leading digit. This works only because castling is written
    // with the letter O; a castling move written with zeros would be skipped as well.
    if (text[0] >= '0' && text[0] <= '9') continue;
    // The cluster is taken before the move is made, since a record is filed under the position it
    // is played from.
    expected.insert(BookCluster(BoardState.hash_key));
    const Move move = ParseMove(text, side, 1);
    ASSERT_NE(move, 0u) << text;
    DoMove(BoardState, 0, move, side);
    // The move made at ply 0 leaves its new state at ply 1. Copying that down lets every move of
    // the game be made at ply 0.
    ply_state[0] = ply_state[1];
    side ^= 1;
  }
  const BookContents book = ReadWholeBook(folder.Read("book.bin"));
  EXPECT_EQ(std::set<int>(book.clusters.begin(), book.clusters.end()), expected);
  EXPECT_EQ(book.records.size(), 16u);
}

TEST(BookBuild, ReadsRealPgnAndKeepsResultsWhateverTheTagOrder) {
  TestFolder folder;
  const std::string report = Report(folder,
                                    "% an escape line: Nf3 Nc6 are no moves\n"
                                    "[Event \"annotated\"]\n[Result \"0-1\"]\n[Site \"somewhere\"]\n"
                                    "1. e4 {the king's pawn (1. d4 d5)} e5 (1... c5 2. Nf3 (2. c3 d5) d6) "
                                    "2. Nf3 $1 Nc6 ; a line comment Bb5\n3. Bb5!? a6 0-1\n\n"
                                    "[Event \"set up\"]\n[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/k7/K7 w - - 0 1\"]\n"
                                    "1. Kb1 1/2-1/2\n");
  EXPECT_NE(report.find("found 0 errors during parsing."), std::string::npos) << report;
  // Six moves are e4, e5, Nf3, Nc6, Bb5 and a6. The moves in the escape line, comments and
  // variations do not count, nor does Kb1 from the skipped game.
  EXPECT_NE(report.find("parsed 6 moves."), std::string::npos) << report;
  EXPECT_NE(report.find("skipped 1 games that start from a set-up position."), std::string::npos);
  const BookContents book = ReadWholeBook(folder.Read("book.bin"));
  ASSERT_EQ(book.records.size(), 6u);
  // The Site tag after the Result tag does not undo the result; "!?" is a pair of flags.
  for (const BookRecord& record : book.records) {
    const int flags = BookFlags(record.book_status);
    EXPECT_TRUE(flags == 0 || flags == 10) << flags;
    EXPECT_EQ(record.book_status, BookStatus(flags, 0, 0, 1));
  }
}

TEST(BookBuild, IllegalMoveEndsItsGameAndKeepsTheMovesBefore) {
  TestFolder folder;
  const std::string report =
      Report(folder, "[Result \"1-0\"]\n1. e4 e5 2. Ke3 Nc6 1-0\n[Result \"1-0\"]\n1. d4 1-0\n");
  // A bad move is reported but does not fail the build, as Report expects success. The three
  // records are e4, e5 and the next game's d4; Nc6 is dropped although it would be legal.
  EXPECT_NE(report.find("ERROR!  move 2: Ke3 is illegal"), std::string::npos) << report;
  EXPECT_NE(report.find("found 1 errors during parsing."), std::string::npos);
  EXPECT_EQ(ReadWholeBook(folder.Read("book.bin")).records.size(), 3u);
}

// A book built while a search runs gives the search its root back: the state
// at ply 1 and the keys saved before a move at ply 0, besides the board.
TEST(BookBuild, LeavesTheSearchRootAsItWas) {
  TestFolder folder;
  // The position is loaded here before any build, so the tables must exist already.
  EnsureTables();
  LoadFenText("r3k2r/8/8/8/8/8/8/R3K2R b Kq", 0);
  // The fields get different values, so a state restored with two of them swapped would also fail
  // the checks below.
  ply_state[1] = PlyState{0, 1, 2, 37};
  key_before_move[0] = 0x1234;
  pawn_key_before_move[0] = 0x5678;
  const uint64_t key = BoardState.hash_key;
  Report(folder, "[Result \"1-0\"]\n1. e4 e5 2. Nf3 Nc6 1-0\n");
  EXPECT_EQ(BoardState.hash_key, key);
  EXPECT_EQ(ply_state[1].ep_target_square, 0);
  EXPECT_EQ(ply_state[1].white_castle_rights, 1);
  EXPECT_EQ(ply_state[1].black_castle_rights, 2);
  EXPECT_EQ(ply_state[1].fifty_count, 37);
  EXPECT_EQ(key_before_move[0], 0x1234u);
  EXPECT_EQ(pawn_key_before_move[0], 0x5678u);
}

TEST(BookBuild, FailedBuildKeepsTheOldBookAndLeavesNoTemporaryFiles) {
  TestFolder folder;
  // The user's file has a name that a sort file may bear too, so the build must neither overwrite
  // nor delete it.
  folder.Write("sort.1", "the user's own file");
  Report(folder, "[Result \"1-0\"]\n1. e4 e5 1-0\n");
  const std::string good = folder.Read("book.bin");
  const std::vector<std::string> names = folder.Names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"book.bin", "games.pgn", "sort.1"}));
  EXPECT_EQ(folder.Read("sort.1"), "the user's own file");

  BookFile slot = {nullptr, "", false};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(
      BuildBookFromFile(slot, folder.File("book.bin").c_str(), folder.File("missing.pgn").c_str(), 256));
  const std::string missing = testing::internal::GetCapturedStdout();
  EXPECT_NE(missing.find("does not exist."), std::string::npos);
  EXPECT_EQ(folder.Read("book.bin"), good);
  EXPECT_EQ(slot.file, nullptr);

  // A target in a folder that does not exist: the build says so and makes nothing.
  testing::internal::CaptureStdout();
  // The game text is valid this time, which leaves the missing target folder as the only cause of
  // failure.
  folder.Write("games.pgn", "[Result \"1-0\"]\n1. d4 1-0\n");
  EXPECT_FALSE(
      BuildBookFromFile(slot, folder.File("no/book.bin").c_str(), folder.File("games.pgn").c_str(), 256));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("book not built"), std::string::npos);
}

// What a build that was killed left beside the book (its private sort folder and
// its unfinished book) goes at the next build, with a line each; what a running
// build has there stays.
TEST(BookBuild, WhatAKilledBuildLeftIsRemovedByTheNext) {
  TestFolder folder;
  const std::string target = folder.File("book.bin");
  const pid_t killed = fork();
  if (killed == 0) {
    int lock = -1;
    const std::string sort = MakePrivateFolder(target, &lock);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // kill and the folder to be removed is not empty.
    std::ofstream(sort + "/sort.1") << "records";
    ReplacedFile file;
    BeginReplacement(file, target.c_str());
    // SIGKILL cannot be caught, so no destructor or exit handler tidies up in the child, and it
    // never runs on into the rest of the test.
    raise(SIGKILL);
  }
  // Waiting makes sure that the child is dead, with its descriptors closed, before the next build
  // looks for leftovers.
  waitpid(killed, nullptr, 0);
  int live_lock = -1;
  // This process plays the running build: it keeps the lock descriptor open during the build
  // below, so its folder must survive.
  const std::string live = MakePrivateFolder(target, &live_lock);
  ASSERT_FALSE(live.empty());
  const std::string said = Report(folder, "[Result \"1-0\"]\n1. e4 e5 1-0\n");
  const std::string pid = std::to_string(killed);
  EXPECT_NE(said.find("removed " + folder.path + "/.marlix-sort-" + pid + "-"), std::string::npos) << said;
  EXPECT_NE(said.find("removed " + folder.path + "/book.bin.marlix-" + pid + "-"), std::string::npos) << said;
  EXPECT_NE(said.find(", left behind by a run that was stopped.\n"), std::string::npos) << said;
  const std::vector<std::string> names = folder.Names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"book.bin", "games.pgn", live.substr(live.rfind('/') + 1)}));
  // The build has left this folder alone, so the test gives up the lock and removes it itself.
  close(live_lock);
  rmdir(live.c_str());
}

}  // namespace
