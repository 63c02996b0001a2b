// Polyglot books that other programs made: one that Debian's polyglot builds
// from a small PGN file, and Debian's gnuchess-book. What Marlix lists for a
// position is what the file holds for it, read here on its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/legal_moves.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "book/book_test_support.h"
#include "book/polyglot_book.h"
#include "book/polyglot_key.h"
#include "book/polyglot_moves.h"
#include "book/polyglot_test_support.h"

namespace {

// What Marlix finds in the open book for the game position, as the file's entries.
std::vector<TestPolyglotEntry> Listed(std::vector<Move>* moves = nullptr) {
  const std::vector<Move> legal = LegalMoves();
  PolyglotCandidate candidates[POLYGLOT_MAX_ENTRIES];
  const int count =
      PolyglotCandidates(polyglot_book, PolyglotKey(BoardState, ply_state[0], side_to_move), legal.data(),
                         static_cast<int>(legal.size()), candidates, POLYGLOT_MAX_ENTRIES);
  std::vector<TestPolyglotEntry> listed;
  for (int i = 0; i < count; i++) {
    const PolyglotEntry& e = candidates[i].entry;
    listed.push_back({e.key, e.move, e.weight, e.learn});
    if (moves) moves->push_back(candidates[i].move);
  }
  return listed;
}

// The format's word for a move, written here from the move's fields: castling as
// the king taking its rook.
uint16_t FormatWord(Move move) {
  constexpr int kPromotionCode[8] = {0, 0, 1, 0, 0, 2, 3, 4};  // by the engine's piece code
  const int from = From(move);
  int to = To(move);
  if (Piece(move) == KING && (to - from == 2 || from - to == 2)) to = to > from ? from + 3 : from - 4;
  return static_cast<uint16_t>(kPromotionCode[Promote(move)] << 12 | from << 6 | to);
}

std::string PolyglotProgram() {
  for (const char* path : {"/usr/games/polyglot", "/usr/bin/polyglot", "/usr/local/bin/polyglot"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

struct Game {
  const char* result;
  std::vector<std::string> moves;  // SAN
};

// Castling on both wings by both sides, en-passant chances taken and left, a
// promotion, transpositions between games and every result.
const Game kGames[] = {
    {"1-0", {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "O-O", "Nf6", "d3", "O-O", "c3", "d6"}},
    {"1-0", {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7"}},
    {"1/2-1/2", {"e4",  "c5", "Nf3", "d6",  "d4", "cxd4", "Nxd4", "Nf6", "Nc3",   "a6",
                 "Be3", "e5", "Nb3", "Be6", "f3", "Be7",  "Qd2",  "O-O", "O-O-O", "Nbd7"}},
    {"0-1", {"e4", "Nf6", "e5", "d5", "exd6", "cxd6", "d4", "g6"}},
    {"1-0", {"e4", "d5", "exd5", "c6", "dxc6", "Nf6", "cxb7", "Nbd7", "bxa8=Q", "Qc7"}},
    {"1/2-1/2", {"d4", "d5", "Nc3", "Nc6", "Bf4", "Bf5", "Qd2", "Qd7", "O-O-O", "O-O-O", "f3", "f6"}},
    {"0-1", {"a4", "b5", "h4", "b4", "c4", "bxc3", "Ra3", "e5"}},
    {"1/2-1/2", {"e4", "e6", "d4", "d5", "e5", "c5", "c3", "Nc6", "Nf3", "f5", "exf6", "Nxf6"}},
};

std::string GamesText() {
  std::string text;
  for (const Game& game : kGames) {
    text += std::string("[Event \"test\"]\n[White \"a\"]\n[Black \"b\"]\n[Result \"") + game.result + "\"]\n\n";
    for (size_t i = 0; i < game.moves.size(); i++) {
      if (i % 2 == 0) text += std::to_string(i / 2 + 1) + ". ";
      text += game.moves[i] + " ";
    }
    text += std::string(game.result) + "\n\n";
  }
  return text;
}

TEST(PolyglotOutsideBooks, BookThatDebiansPolyglotMakesFromPgn) {
  const std::string program = PolyglotProgram();
  if (program.empty())
    GTEST_SKIP() << "Debian's polyglot is not installed (scripts/install-deps.sh installs it)";
  EnsureTables();
  TestFolder folder;
  folder.Write("games.pgn", GamesText());
  const std::string command = "cd '" + folder.path + "' && " + program +
                              " make-book -pgn games.pgn -bin book.bin -min-game 1 > make-book.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << folder.Read("make-book.log");
  const std::vector<TestPolyglotEntry> file = ReadPolyglotFile(folder.File("book.bin"));
  ASSERT_FALSE(file.empty()) << folder.Read("make-book.log");
  std::string problem;
  ASSERT_TRUE(OpenPolyglotBook(folder.File("book.bin"), &problem)) << problem;

  // Each position of the games: what Marlix lists is what the file holds, every
  // entry a legal move. The weights the games give (2 a win, 1 a draw, a move
  // with none left out) are gathered on the way.
  std::map<uint64_t, std::map<uint16_t, int>> weights;
  for (const Game& game : kGames) {
    SetPosition(kStartFen);
    for (size_t ply = 0; ply < game.moves.size(); ply++) {
      const uint64_t key = PolyglotKey(BoardState, ply_state[0], side_to_move);
      std::vector<Move> moves;
      const std::vector<TestPolyglotEntry> listed = Listed(&moves);
      EXPECT_EQ(listed, EntriesOf(file, key)) << game.moves[ply] << " at ply " << ply;
      for (size_t i = 0; i < moves.size(); i++)
        EXPECT_NE(moves[i], 0u) << "entry " << PolyglotMoveText(listed[i].move) << " names no legal move";
      const Move played = ParseMove(game.moves[ply].c_str(), side_to_move, 1);
      ASSERT_NE(played, 0u) << game.moves[ply];
      const bool draw = std::string(game.result) == "1/2-1/2";
      const bool won = !draw && (game.result[0] == '1') == (side_to_move == WHITE);
      weights[key][FormatWord(played)] += won ? 2 : draw ? 1 : 0;
      PlayGameMove(BoardState, played, side_to_move);
      side_to_move ^= 1;
    }
  }
  // The whole file, position by position, is what the games give: the keys and
  // the moves as Marlix writes them agree with the program that made it.
  std::map<uint64_t, std::map<uint16_t, int>> in_file;
  for (const TestPolyglotEntry& e : file) in_file[e.key][e.move] = e.weight;
  for (auto it = weights.begin(); it != weights.end();) {
    std::erase_if(it->second, [](const auto& move) { return move.second == 0; });
    it = it->second.empty() ? weights.erase(it) : std::next(it);
  }
  EXPECT_EQ(in_file, weights);
  ClosePolyglotBook();
}

// Debian's book for GNU Chess is a Polyglot book of some 180000 entries.
TEST(PolyglotOutsideBooks, GnuChessBook) {
  const char* kBook = "/usr/share/games/gnuchess/book.bin";
  if (access(kBook, R_OK) != 0) GTEST_SKIP() << kBook << " is missing: Debian's gnuchess-book is not installed";
  EnsureTables();
  const std::vector<TestPolyglotEntry> file = ReadPolyglotFile(kBook);
  std::string problem;
  ASSERT_TRUE(OpenPolyglotBook(kBook, &problem)) << problem;
  ASSERT_EQ(polyglot_book.entries, file.size());
  // The start and every position one or two book moves later: the entries the
  // file holds, each a legal move.
  SetPosition(kStartFen);
  std::vector<Move> first;
  const std::vector<TestPolyglotEntry> start = Listed(&first);
  EXPECT_EQ(start, EntriesOf(file, 0x463b96181691fc9cULL));
  ASSERT_FALSE(start.empty());
  int positions = 0;
  for (const Move m1 : first) {
    ASSERT_NE(m1, 0u);
    SetPosition(kStartFen);
    PlayGameMove(BoardState, m1, side_to_move);
    side_to_move ^= 1;
    std::vector<Move> second;
    const std::vector<TestPolyglotEntry> replies = Listed(&second);
    EXPECT_EQ(replies, EntriesOf(file, PolyglotKey(BoardState, ply_state[0], side_to_move)));
    EXPECT_FALSE(replies.empty()) << "no reply to a book move";
    for (const Move m2 : second) {
      ASSERT_NE(m2, 0u);
      positions++;
      DoMove(BoardState, 0, m2, side_to_move);
      // ply_state[1] is the position after the reply, White to move again.
      const uint64_t key = PolyglotKey(BoardState, ply_state[1], !side_to_move);
      UndoMove(BoardState, 0, m2, side_to_move);
      PolyglotEntry found[POLYGLOT_MAX_ENTRIES];
      const int count = FindPolyglotEntries(polyglot_book, key, found, POLYGLOT_MAX_ENTRIES);
      EXPECT_EQ(static_cast<size_t>(count), EntriesOf(file, key).size());
    }
  }
  EXPECT_GT(positions, 50);
  ClosePolyglotBook();
}

}  // namespace
