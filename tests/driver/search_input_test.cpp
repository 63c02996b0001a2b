// Input that arrives through a pipe while the program searches or ponders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "board/display.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/test_support.h"
#include "driver/globals.h"
#include "driver/search_input.h"
#include "driver/transcript_support.h"

namespace {

// The SAN of the move being pondered, from the "Black(1): e5 [pondering]" line
// that appears after position from; "" when none appeared.
std::string PonderedMove(Child& child, size_t from) {
  if (!WaitFor(child, " [pondering]\n", 10, from)) return "";
  const size_t end = child.seen.find(" [pondering]\n", from);
  const size_t start = child.seen.rfind(": ", end) + 2;
  return child.seen.substr(start, end - start);
}

// One of two opening replies for Black that is not the pondered one.
std::string OtherReply(const std::string& pondered) { return pondered == "a6" ? "h6" : "a6"; }

class SearchInput : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshFolder();
    child_ = StartProgram(folder_);
    ASSERT_GT(child_.pid, 0);
  }
  void TearDown() override {
    if (child_.input >= 0) Finish(child_);
    std::filesystem::remove_all(folder_);
  }
  // Sends text and returns where the output stood before it.
  size_t Say(const std::string& text) {
    const size_t mark = child_.seen.size();
    EXPECT_TRUE(Send(child_, text));
    return mark;
  }
  std::string After(size_t from) const { return child_.seen.substr(from); }

  std::string folder_;
  Child child_;
};

TEST_F(SearchInput, PredictedMoveAtTheConsoleContinuesThePonderSearch) {
  Say("st 1\ngo\n");
  const size_t mark = child_.seen.size();
  const std::string pondered = PonderedMove(child_, 0);
  ASSERT_FALSE(pondered.empty()) << child_.seen;
  // "?" while pondering only acknowledges.
  size_t asked = Say("?\n");
  ASSERT_TRUE(WaitFor(child_, "ok.\n", 5, asked));
  const size_t played = Say(pondered + "\n");
  ASSERT_TRUE(WaitFor(child_, "predicted move made.\n", 5, played)) << After(mark);
  ASSERT_TRUE(WaitFor(child_, "White(2): ", 5, played)) << After(played);
  // The running search became the real one: no new time budget was set up.
  const std::string answer = child_.seen.substr(played, child_.seen.find("White(2): ", played) - played);
  EXPECT_EQ(answer.find("time limit"), std::string::npos) << answer;
  Say("quit\n");
  EXPECT_EQ(Finish(child_), 0);
  EXPECT_EQ(child_.seen.find("illegal move"), std::string::npos) << child_.seen;
}

TEST_F(SearchInput, ConsoleMoveNowOtherMoveAndQuitDuringSearches) {
  Say("st 30\ngo\n");
  ASSERT_TRUE(WaitFor(child_, "time limit", 5));
  // Refused while thinking; "?" then plays the best move so far at once.
  size_t mark = Say("new\n");
  ASSERT_TRUE(WaitFor(child_, "command not legal now.\n", 5, mark));
  mark = Say("?\n");
  ASSERT_TRUE(WaitFor(child_, "ok.\n", 5, mark));
  ASSERT_TRUE(WaitFor(child_, "White(1): ", 5, mark)) << After(mark);
  const std::string pondered = PonderedMove(child_, mark);
  ASSERT_FALSE(pondered.empty()) << After(mark);
  // Another reply stops pondering; the main loop plays it and searches afresh.
  const std::string other = OtherReply(pondered);
  mark = Say(other + "\n");
  ASSERT_TRUE(WaitFor(child_, "Black(1): " + other + "\n", 5, mark)) << After(mark);
  ASSERT_TRUE(WaitFor(child_, "time limit", 5, mark)) << After(mark);
  // quit is obeyed at once, in the middle of a 30 s search.
  mark = Say("quit\n");
  ASSERT_TRUE(WaitFor(child_, "execution complete.\n", 5, mark)) << After(mark);
  EXPECT_EQ(Finish(child_), 0);
}

// The text "display" prints for the position after the moves from the start.
std::string BoardText(const std::vector<std::string>& moves) {
  SetPosition(kStartFen);
  Side side = 1;
  for (const std::string& san : moves) {
    PlayGameMove(BoardState, ParseMove(san.c_str(), side, 1), side);
    side = !side;
  }
  FILE* out = std::tmpfile();
  PrintBoard(out);
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

// savepos and display read the game's position, never a board of the search
// tree, and "savepos *" starts the game from it.
TEST_F(SearchInput, PositionCommandsSeeTheGameWhileSearching) {
  Say("st 2\ne4\n");
  ASSERT_TRUE(WaitFor(child_, "time limit", 5));
  size_t mark = Say("savepos thinking.pos\ndisplay\n");
  ASSERT_TRUE(WaitFor(child_, "FEN save complete.\n", 5, mark)) << After(mark);
  ASSERT_TRUE(WaitFor(child_, "a   b   c", 5, child_.seen.find("FEN save complete.\n", mark)));
  EXPECT_NE(After(mark).find(BoardText({"e4"})), std::string::npos) << After(mark);
  EXPECT_EQ(ReadWholeFile(folder_ + "/thinking.pos"),
            "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq\nexit\n");

  // Its reply made, the program ponders: the game is White to move after it.
  ASSERT_TRUE(WaitFor(child_, "Black(1): ", 10, mark));
  const size_t reply_at = child_.seen.find("Black(1): ", mark) + 10;
  ASSERT_FALSE(PonderedMove(child_, reply_at).empty()) << After(mark);
  const std::string reply = child_.seen.substr(reply_at, child_.seen.find(' ', reply_at) - reply_at);
  mark = Say("savepos pondering.pos\ndisplay\n");
  ASSERT_TRUE(WaitFor(child_, "FEN save complete.\n", 5, mark)) << After(mark);
  ASSERT_TRUE(WaitFor(child_, "a   b   c", 5, child_.seen.find("FEN save complete.\n", mark)));
  EXPECT_NE(After(mark).find(BoardText({"e4", reply})), std::string::npos) << reply << After(mark);
  char fen[128];
  WriteFen(fen, 1, 1);
  const std::string pondering = std::string("setboard ") + fen + "\n";
  EXPECT_EQ(ReadWholeFile(folder_ + "/pondering.pos"), pondering + "exit\n");

  // The game then starts from there, at move 1, with nothing to take back.
  mark = Say("savepos *\nremove\n");
  ASSERT_TRUE(WaitFor(child_, "no move to take back.\n", 5, mark)) << After(mark);
  mark = Say("ponder off\nsavepos\n");
  ASSERT_TRUE(WaitFor(child_, pondering, 5, mark)) << After(mark);
  EXPECT_EQ(child_.seen.find("illegal"), std::string::npos) << child_.seen;
  Say("quit\n");
  EXPECT_EQ(Finish(child_), 0);
}

TEST_F(SearchInput, NewDuringPonderingIsDeferredToTheMainLoop) {
  Say("st 1\ngo\n");
  ASSERT_FALSE(PonderedMove(child_, 0).empty()) << child_.seen;
  const size_t mark = Say("new\n");
  ASSERT_TRUE(WaitFor(child_, "ok.\n", 5, mark)) << After(mark);
  // The new game starts with White to move and no pondering.
  ASSERT_TRUE(WaitFor(child_, "Black(1): new\nWhite(1): ", 5, mark)) << After(mark);
  Say("quit\n");
  EXPECT_EQ(Finish(child_), 0);
}

TEST_F(SearchInput, XboardClocksAndPredictedMoveWhilePondering) {
  Say("xboard\nnew\nst 1\ngo\n");
  ASSERT_TRUE(WaitFor(child_, "1. ... ", 10)) << child_.seen;
  size_t mark = Say("hint\n");
  ASSERT_TRUE(WaitFor(child_, "Hint: ", 5, mark));
  ASSERT_TRUE(WaitFor(child_, "\n", 5, child_.seen.find("Hint: ", mark)));
  const size_t hint = child_.seen.find("Hint: ", mark) + 6;
  const std::string pondered = child_.seen.substr(hint, child_.seen.find('\n', hint) - hint);
  ASSERT_NE(pondered, "none");
  // The front end sends both clocks and then the move, all while the program ponders.
  mark = Say("time 4321\notim 5678\n" + pondered + "\n");
  ASSERT_TRUE(WaitFor(child_, "2. ... ", 5, mark)) << After(mark);
  // The status line during analysis, then the analysis loop stops on "exit".
  mark = Say("analyze\n");
  ASSERT_TRUE(WaitFor(child_, "Analyze Mode", 5, mark));
  mark = Say(".\n");
  ASSERT_TRUE(WaitFor(child_, "stat01: ", 5, mark)) << After(mark);
  mark = Say("exit\n");
  ASSERT_TRUE(WaitFor(child_, "analyze complete.\n", 5, mark)) << After(mark);
  Say("quit\n");
  EXPECT_EQ(Finish(child_), 0);
  EXPECT_EQ(child_.seen.find("illegal move"), std::string::npos) << child_.seen;
  // "new" started the second log.
  const std::string log = ReadWholeFile(folder_ + "/log.002");
  EXPECT_NE(log.find("time remaining:  43.21 (marlix)."), std::string::npos) << log;
  EXPECT_NE(log.find("time remaining:  56.78 (opponent)."), std::string::npos) << log;
  // One budget line for the ponder search that became the real search, none
  // more before the opponent's move is booked.
  const size_t ponder_start = log.find("[pondering]");
  ASSERT_NE(ponder_start, std::string::npos);
  const size_t budget = log.find("time limit", ponder_start);
  const size_t booked = log.find("time used:", ponder_start);
  ASSERT_LT(budget, booked) << log;
  EXPECT_EQ(log.substr(budget + 1, booked - budget - 1).find("time limit"), std::string::npos) << log;
}

TEST_F(SearchInput, ServerTokensWhileThinkingAndPondering) {
  Say("ics\nst 30\ngo\n");
  // Tokens of one line are read one by one; a line end left over must not make
  // the search wait for more input.
  size_t mark = Say("foo new\n");
  ASSERT_TRUE(WaitFor(child_, "unknown command/command not legal now.\ncommand not legal now.\n", 5, mark))
      << After(mark);
  mark = Say("?\n");
  ASSERT_TRUE(WaitFor(child_, "*", 5, mark)) << After(mark);
  mark = Say("hint\n");
  ASSERT_TRUE(WaitFor(child_, "Hint: ", 5, mark)) << After(mark);
  ASSERT_TRUE(WaitFor(child_, "\n", 5, child_.seen.find("Hint: ", mark)));
  const size_t hint = child_.seen.find("Hint: ", mark) + 6;
  const std::string pondered = child_.seen.substr(hint, child_.seen.find('\n', hint) - hint);
  ASSERT_NE(pondered, "none");
  // The pondered move is a hit: the running search goes on as the program's own,
  // so the "?" right behind it makes it move.
  mark = Say(pondered + " ?\n");
  ASSERT_TRUE(WaitFor(child_, "*", 5, mark)) << After(mark);
  Say("quit\n");
  EXPECT_EQ(Finish(child_), 0);
  EXPECT_EQ(child_.seen.find("illegal move"), std::string::npos) << child_.seen;
  const std::string log = ReadWholeFile(folder_ + "/log.001");
  const size_t hit = log.find("\n" + pondered + "\n");
  ASSERT_NE(hit, std::string::npos) << log;
  EXPECT_EQ(log.substr(hit, log.find("time used:", hit) - hit).find("time limit"), std::string::npos) << log;
}

TEST_F(SearchInput, ArgumentMissingOrLineEndLeftOverDoesNotStallTheSearch) {
  // A command without its argument would wait for the next token, and a
  // carriage return left after a token would make the reader wait for another:
  // either way the one-second search never ended without more input.
  Say("st 1\ngo\n");
  ASSERT_TRUE(WaitFor(child_, "time limit", 5));
  size_t mark = Say("sd\n");
  ASSERT_TRUE(WaitFor(child_, "search depth set to 0.\n", 5, mark)) << After(mark);
  ASSERT_TRUE(WaitFor(child_, "White(1): ", 10, mark)) << After(mark);
  const std::string other = OtherReply(PonderedMove(child_, mark));
  mark = Say(other + "\n");
  ASSERT_TRUE(WaitFor(child_, "time limit", 5, mark)) << After(mark);
  mark = Say("foo\r\n");
  ASSERT_TRUE(WaitFor(child_, "unknown command/command not legal now.\n", 5, mark)) << After(mark);
  ASSERT_TRUE(WaitFor(child_, "White(2): ", 10, mark)) << After(mark);
  Say("quit\n");
  EXPECT_EQ(Finish(child_), 0);
}

TEST_F(SearchInput, XboardPositionDuringAnalysisIsSetWholeAndTheNextLineKept) {
  // 80 characters: the text of a line is not cut at 79, its blanks stay blanks,
  // and the line after it is no part of it.
  const std::string fen = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq";
  Say("xboard\nnew\nanalyze\n");
  ASSERT_TRUE(WaitFor(child_, "Analyze Mode", 5));
  size_t mark = Say("setboard " + fen + "\nhint\n");
  ASSERT_TRUE(WaitFor(child_, "Hint: ", 5, mark)) << After(mark);
  mark = Say("exit\nsavepos p.fen\n");
  ASSERT_TRUE(WaitFor(child_, "FEN save complete.\n", 5, mark)) << After(mark);
  Say("quit\n");
  EXPECT_EQ(Finish(child_), 0);
  EXPECT_EQ(child_.seen.find("bad"), std::string::npos) << child_.seen;
  EXPECT_EQ(ReadWholeFile(folder_ + "/p.fen"), "setboard " + fen + "\nexit\n");
}

TEST(SearchInputWhileThinking, ClockLineReadsOnlyWhatHasArrived) {
  // The program's own clock runs: after "time" it does not wait for a line still to come.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  FILE* const saved_source = command_source;
  const int saved[3] = {own_clock, opponent_clock, xboard_mode};
  command_source = fdopen(ends[0], "r");
  xboard_mode = 1;
  think_active = 1;
  opponent_clock = 777;
  ASSERT_EQ(write(ends[1], "time 4321\n", 10), 10);
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(write(ends[1], "otim 1234\n", 10), 10);
  });
  HandleSearchInput(1);
  late.join();
  EXPECT_EQ(own_clock, 4321);
  EXPECT_EQ(opponent_clock, 777);
  think_active = 0;
  std::fclose(command_source);
  close(ends[1]);
  command_source = saved_source;
  own_clock = saved[0];
  opponent_clock = saved[1];
  xboard_mode = saved[2];
}

}  // namespace
