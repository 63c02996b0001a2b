// The thread settings of every front end, and the dialogues of a threaded search:
// each go answered by exactly one bestmove, whatever the thread count.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "driver/transcript_support.h"

namespace {

// Every form of go, with stop and ponderhit, under 1, 2 and 8 threads and thread
// changes between searches: one bestmove each, nodes that stay in their limit.
TEST(ThreadedUci, EveryGoGetsOneBestMoveWithAnyThreadCount) {
  Dialogue d("uci");
  ASSERT_GT(d.child.pid, 0);
  std::string text = d.Ask("uci\n", "uciok\n", 5);
  EXPECT_NE(text.find("option name Threads type spin default 1 min 1 max 256\n"), std::string::npos) << text;
  d.Ask("setoption name Style value modern\nsetoption name Hash value 8\nisready\n", "readyok\n");
  const std::regex last_nodes("nodes ([0-9]+) [^\n]*\nbestmove");
  int gos = 0;
  for (int threads : {1, 2, 8}) {
    const std::string n = std::to_string(threads);
    d.Ask("setoption name Threads value " + n + "\nucinewgame\nisready\n", "readyok\n");
    auto go = [&](const std::string& line) {
      gos++;
      return d.Ask("position startpos moves e2e4 c7c5 g1f3\n" + line, "bestmove");
    };
    // Stopped once it runs deep, with all its workers busy.
    auto go_and_stop = [&](const std::string& line) {
      d.Ask("position startpos moves e2e4 c7c5 g1f3\n" + line, "info depth 7 ");
      gos++;
      d.Ask("stop\n", "bestmove");
    };
    go("go depth 8\n");
    go("go movetime 150\n");
    go("go wtime 2000 btime 2000 winc 20 binc 20\n");
    go_and_stop("go infinite\n");
    go_and_stop("go infinite searchmoves a7a6 h7h6\n");
    EXPECT_TRUE(std::regex_search(d.child.seen.substr(d.child.seen.rfind("bestmove")),
                                  std::regex("^bestmove (a7a6|h7h6)")))
        << d.child.seen.substr(d.child.seen.rfind("bestmove"));
    // A ponder search ends in a bestmove only after ponderhit, and then on its clock.
    d.Ask("position startpos moves e2e4 c7c5\ngo ponder wtime 1000 btime 1000\nisready\n", "readyok\n");
    EXPECT_EQ(d.child.seen.find("bestmove", d.mark), std::string::npos) << threads;
    gos++;
    d.Ask("ponderhit\n", "bestmove");
    // Stopped at once, and a setting between searches while nothing runs.
    go("go infinite\nstop\n");
    d.Ask("setoption name Threads value " + n + "\nisready\n", "readyok\n");
    text = d.Ask("position startpos moves e2e4 c7c5 g1f3\ngo nodes 50000\n", "bestmove");
    gos++;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, last_nodes)) << text;
    EXPECT_LE(std::stoull(m[1].str()), 50000u + 200u * threads) << text;
    d.Ask("isready\n", "readyok\n");
    EXPECT_EQ(Count(d.child.seen, "bestmove "), static_cast<size_t>(gos)) << threads << " threads";
  }
  ASSERT_TRUE(Send(d.child, "quit\n"));
  EXPECT_EQ(Finish(d.child), 0);
}

// The console's threads command and its report, the classic style's notice (once),
// and protocol 2's cores.
TEST(ThreadSettings, ConsoleCommandAndProtocol2Cores) {
  Dialogue d(nullptr);
  ASSERT_GT(d.child.pid, 0);
  d.Ask("", "White(1): ", 10);
  EXPECT_NE(d.Ask("threads\n", "White(1): ").find("search threads = 1.\n"), std::string::npos);
  std::string text = d.Ask("info\n", "White(1): ");
  EXPECT_EQ(text.find("search threads"), std::string::npos) << text;
  for (const char* bad : {"0", "257", "two", "3x"}) {
    text = d.Ask(std::string("threads ") + bad + "\n", "White(1): ");
    EXPECT_NE(text.find(std::string("threads: ") + bad + " is not a thread count (1 to 256)."),
              std::string::npos)
        << text;
  }
  EXPECT_NE(d.Ask("threads 3\n", "White(1): ").find("search threads set to 3.\n"), std::string::npos);
  EXPECT_NE(d.Ask("info\n", "White(1): ").find("search threads 3.\n"), std::string::npos);
  // The classic style says once that it searches alone.
  d.Ask("sd 4\nponder off\nmove\n", "Black(1): ");
  text = d.Ask("move\n", "White(2): ");
  EXPECT_EQ(Count(d.child.seen, "the classic style searches with one thread."), 1u) << d.child.seen;

  text = d.Ask("xboard\nprotover 2\n", "done=1\n");
  EXPECT_NE(text.find(" smp=1"), std::string::npos) << text;
  text = d.Ask("cores 2\ncores none\nping 1\n", "pong 1\n");
  EXPECT_NE(text.find("Error (cores must be at least 1): cores none"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "Error"), 1u) << text;
  ASSERT_TRUE(Send(d.child, "quit\n"));
  EXPECT_EQ(Finish(d.child), 0);
}

}  // namespace
