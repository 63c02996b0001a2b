// A whole game driven the way an xboard front end drives it, at a clock of a
// few seconds: every move of the program must be legal and arrive in time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "board/repetition.h"
#include "board/test_support.h"
#include "driver/transcript_support.h"

namespace {

// The opponent's legal moves in the test's own copy of the game.
int LegalMoves(int wtm, Move* out) {
  Move generated[MAX_MOVES_PER_POSITION];
  Move* end = GenQuietMoves(BoardState, 0, wtm, GenCaptures(BoardState, 0, wtm, generated));
  int count = 0;
  for (Move* m = generated; m < end; m++) {
    DoMove(BoardState, 0, *m, wtm);
    if (!InCheck(BoardState, wtm)) out[count++] = *m;
    UndoMove(BoardState, 0, *m, wtm);
  }
  return count;
}

TEST(XboardGame, FastGameHasLegalMovesAndNoneAfterTheFlag) {
  SetPosition(kStartFen);
  ClearRepetitionLists(BoardState);
  const std::string folder = FreshFolder();
  Child child = StartProgram(folder);
  ASSERT_GT(child.pid, 0);
  // One second of sudden death for the program against three, pondering on.
  int own_clock = 100;
  ASSERT_TRUE(Send(child, "xboard\nnew\nlevel 0 1 0\npost\nhard\ntime 100\notim 300\ngo\n"));
  const std::regex announced("([0-9]+)\\. \\.\\.\\. ([a-h][1-8][a-h][1-8][QRBN]?)\n");
  size_t mark = 0;
  unsigned seed = 12345;
  int moves = 0;
  for (; moves < 40; moves++) {
    const auto asked = std::chrono::steady_clock::now();
    std::smatch found;
    std::string rest;
    bool got = false;
    // Wait for the reply a little past the flag, to see whether it comes late.
    while (!got && WaitFor(child, "\n", own_clock / 100.0 + 2, mark)) {
      rest = child.seen.substr(mark);
      got = std::regex_search(rest, found, announced);
      if (!got) mark = child.seen.size();
    }
    ASSERT_TRUE(got) << "no move " << moves + 1 << ":\n" << child.seen.substr(mark);
    const int spent = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked)
            .count() /
        10);
    mark += found.position(0) + found.length(0);
    EXPECT_LE(spent, own_clock) << "move " << moves + 1 << " came after the flag";
    own_clock -= spent;
    const Move move = ParseMove(found[2].str().c_str(), 1, 1);
    ASSERT_NE(move, 0u) << "illegal move " << found[2];
    PlayGameMove(BoardState, move, 1);
    Move replies[MAX_MOVES_PER_POSITION];
    const int count = LegalMoves(0, replies);
    if (count == 0) break;
    seed = seed * 1103515245 + 12345;
    const Move reply = replies[(seed >> 16) % count];
    const std::string text = CoordinateText(reply);
    PlayGameMove(BoardState, reply, 0);
    if (LegalMoves(1, replies) == 0) break;
    ASSERT_TRUE(Send(child, "time " + std::to_string(own_clock) + "\notim 300\n" + text + "\n"));
  }
  EXPECT_GT(moves, 0);
  ASSERT_TRUE(Send(child, "quit\n"));
  EXPECT_EQ(Finish(child), 0);
  EXPECT_EQ(child.seen.find("illegal move"), std::string::npos) << child.seen;
  std::filesystem::remove_all(folder);
  SetPosition(kStartFen);
}

// With 7 s left of a 10 s game and 0.1 s a move, behind the opponent's clock,
// the program still budgets a real share of its clock for its move.
TEST(XboardGame, FractionalIncrementKeepsARealBudgetOnAShortClock) {
  const std::string folder = FreshFolder();
  Child child = StartProgram(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(Send(child, "xboard\nnew\nlevel 0 0:10 0.1\npost\ntime 700\notim 800\ne2e4\n"));
  EXPECT_TRUE(WaitFor(child, "1. ... ", 10));
  ASSERT_TRUE(Send(child, "quit\n"));
  EXPECT_EQ(Finish(child), 0);
  EXPECT_NE(child.seen.find(" game/0:10 primary time control\nincrement 0.10 seconds.\n"), std::string::npos)
      << child.seen;
  // "new" moved on to the second pair of files.
  const std::string log = ReadWholeFile(folder + "/log.002");
  const std::smatch found = [&] {
    std::smatch m;
    std::regex_search(log, m, std::regex("time limit +([0-9.]+)"));
    return m;
  }();
  ASSERT_FALSE(found.empty()) << log;
  EXPECT_GT(std::stod(found[1].str()), 0.2) << found[0];
  std::filesystem::remove_all(folder);
}

}  // namespace
