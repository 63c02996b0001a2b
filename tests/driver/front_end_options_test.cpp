// The options and the malformed commands of the UCI and protocol-2 dialogues:
// every refusal told in the protocol's form, no search without an end unless
// asked for, several lines, strength limits, perft, and the scores of moves
// played without a search.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "driver/transcript_support.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Info {
  int depth;
  int rank;
  std::string score;
  std::string move;
};

// The info lines with a line in text.
std::vector<Info> InfoLines(const std::string& text) {
  const std::regex info(
      "info depth ([0-9]+) seldepth [0-9]+( multipv ([0-9]+))? score (cp -?[0-9]+|mate -?[0-9]+)"
      "[^\n]* pv ([a-h1-8qrbn]+)");
  std::vector<Info> lines;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), info); it != std::sregex_iterator(); ++it)
    lines.push_back({std::stoi((*it)[1].str()), (*it)[3].matched ? std::stoi((*it)[3].str()) : 0,
                     (*it)[4].str(), (*it)[5].str()});
  return lines;
}

// Each malformed setoption is told by name and changes nothing, or holds a
// number to its range.
TEST(UciOptions, MalformedSetoptionIsToldAndRefusedOrHeldToItsRange) {
  Dialogue d("uci");
  d.Ask("uci\n", "uciok\n", 5);
  struct Case {
    const char* line;
    const char* told;
  };
  const Case cases[] = {
      {"setoption name Hash value abc",
       "info string Hash refused: abc is not a number (1 to 65536); it stays 16\n"},
      {"setoption name Hash value 12MB",
       "info string Hash refused: 12MB is not a number (1 to 65536); it stays 16\n"},
      {"setoption name Hash", "info string Hash refused: no value is not a number (1 to 65536); it stays 16\n"},
      {"setoption name Threads value 0", "info string Threads 0 is out of range (1 to 256); 1 is used\n"},
      {"setoption name MultiPV value 300", "info string MultiPV 300 is out of range (1 to 256); 256 is used\n"},
      {"setoption name UCI_Elo value 900",
       "info string UCI_Elo 900 is out of range (1350 to 2850); 1350 is used\n"},
      {"setoption name Move Overhead value -5",
       "info string Move Overhead -5 is out of range (0 to 5000); 0 is used\n"},
      {"setoption name Ponder value maybe",
       "info string Ponder refused: maybe is neither true nor false; it stays false\n"},
      {"setoption name UCI_LimitStrength value 1",
       "info string UCI_LimitStrength refused: 1 is neither true nor false; it stays false\n"},
      {"setoption name Style value", "info string Style refused: no value is not a search style"},
      {"setoption name UCI_Opponent value GM 2700 robot Deep Thought",
       "info string UCI_Opponent refused: GM 2700 robot Deep Thought is not"},
      {"setoption name Nonsense value 3", "info string no such option: Nonsense\n"},
      {"setoption value 3", "info string setoption needs name <option> [value <value>], not value\n"},
  };
  for (const Case& c : cases) {
    const std::string text = d.Ask(std::string(c.line) + "\nisready\n", "readyok\n", 5);
    EXPECT_NE(text.find(c.told), std::string::npos) << c.line << "\n" << text;
  }
  // The refused Hash left the tables as they were: 16 MB, and a good value is taken.
  EXPECT_NE(d.Ask("setoption name Hash value 2\nisready\n", "readyok\n", 5).find("hash tables use 2.0 MB"),
            std::string::npos);
  EXPECT_EQ(d.Quit(), 0);
}

// A go line with words out of place: each is told, the rest is read as meant,
// and the search ends by itself unless the line says infinite.
TEST(UciOptions, MalformedGoIsToldAndEndsByItself) {
  Dialogue d("uci");
  d.Ask("uci\nposition startpos\n", "uciok\n", 5);
  struct Case {
    const char* line;
    const char* told;   // "" for nothing to tell
    double seconds;     // the bestmove comes within
    int deepest;        // no info line deeper (0: any)
    const char* moves;  // the bestmove is one of these (nullptr: any)
  };
  const Case cases[] = {
      {"go depth abc", "info string go depth needs a number above 0, not abc; it is left out\n", 6, 0, nullptr},
      {"go depth -3", "info string go depth needs a number above 0, not -3; it is left out\n", 6, 0, nullptr},
      {"go movetime", "info string go movetime needs a number above 0, not nothing; it is left out\n", 6, 0,
       nullptr},
      {"go fast", "info string go: fast is no word of go; it is left out\n", 6, 0, nullptr},
      // A limit after searchmoves still limits.
      {"go searchmoves a2a3 h2h3 depth 3", "", 5, 3, "a2a3 h2h3"},
      {"go searchmoves e2e5 b1c3 depth 2", "info string go searchmoves: e2e5 is no legal move here", 5, 2,
       "b1c3"},
      // The other side's clock alone stands for both.
      {"go btime 2000 binc 0", "info string go: no wtime for the side to move; btime stands for both\n", 2, 0,
       nullptr},
      // A depth that is no number, with a clock that is: the clock times it.
      {"go depth x wtime 1000 btime 1000", "info string go depth needs a number above 0, not x", 2, 0, nullptr},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const std::string text = d.Ask(std::string(c.line) + "\n", "bestmove", c.seconds + 5);
    EXPECT_LT(SecondsSince(start), c.seconds) << c.line;
    d.Ask("isready\n", "readyok\n", 5);
    if (c.told[0]) {
      EXPECT_NE(text.find(c.told), std::string::npos) << c.line << "\n" << text;
    }
    for (const Info& info : InfoLines(text)) {
      if (c.deepest) {
        EXPECT_LE(info.depth, c.deepest) << c.line << "\n" << text;
      }
    }
    if (c.moves) {
      const std::smatch best = [&] {
        std::smatch m;
        std::regex_search(text, m, std::regex("bestmove ([a-h1-8]+)"));
        return m;
      }();
      EXPECT_NE(std::string(c.moves).find(best[1].str()), std::string::npos) << c.line << "\n" << text;
    }
  }
  EXPECT_EQ(d.Quit(), 0);
}

// MultiPV k: every iteration ends with k lines, ranked 1 to k, each headed by
// another move, scores falling; the bestmove is the first line's move.
TEST(UciOptions, MultiPvReportsDistinctRankedLines) {
  Dialogue d("uci");
  d.Ask("uci\n", "uciok\n", 5);
  for (const char* style : {"classic", "modern"}) {
    const std::string text =
        d.Ask(std::string("setoption name Style value ") + style +
                  "\nsetoption name MultiPV value 3\nucinewgame\n"
                  "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1\n"
                  "go depth 6\n",
              "bestmove", 30);
    std::vector<Info> last;
    for (const Info& info : InfoLines(text)) {
      EXPECT_GE(info.rank, 1) << style;
      if (info.depth == 6) last.push_back(info);
    }
    ASSERT_GE(last.size(), 3u) << text;
    last.erase(last.begin(), last.end() - 3);  // the iteration's end: its three lines
    std::set<std::string> moves;
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(last[i].rank, i + 1) << text;
      moves.insert(last[i].move);
      if (i > 0 && last[i].score.rfind("cp ", 0) == 0 && last[i - 1].score.rfind("cp ", 0) == 0) {
        EXPECT_LE(std::stoi(last[i].score.substr(3)), std::stoi(last[i - 1].score.substr(3))) << text;
      }
    }
    EXPECT_EQ(moves.size(), 3u) << text;
    d.Ask("isready\n", "readyok\n", 5);
    EXPECT_NE(text.find("bestmove " + last[0].move), std::string::npos) << text;
  }
  EXPECT_EQ(d.Quit(), 0);
}

// Times are milliseconds since go, and nps is nodes per second of them; the
// root move taken up is told from the first second on, not before.
TEST(UciOptions, TimesInMillisecondsAndCurrentMoveAfterTheFirstSecond) {
  Dialogue d("uci");
  d.Ask("uci\nposition startpos\n", "uciok\n", 5);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Send(d.child, "go movetime 2500\n"));
  ASSERT_TRUE(WaitFor(d.child, " currmove ", 10, d.mark));
  EXPECT_GE(SecondsSince(start), 0.95);
  const std::string text = d.Ask("", "bestmove", 10);
  EXPECT_TRUE(std::regex_search(
      text, std::regex("info depth [0-9]+ currmove [a-h][1-8][a-h][1-8] currmovenumber [0-9]+\n")))
      << text;
  const std::regex timed(" nodes ([0-9]+) nps ([0-9]+) time ([0-9]+) ");
  int lines = 0, off_tens = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), timed); it != std::sregex_iterator(); ++it) {
    const uint64_t nodes = std::stoull((*it)[1].str()), nps = std::stoull((*it)[2].str());
    const uint64_t ms = std::stoull((*it)[3].str());
    ASSERT_GE(ms, 1u) << text;
    EXPECT_LE(ms, 3000u) << text;
    EXPECT_EQ(nps, nodes * 1000 / ms) << (*it)[0].str();
    lines++;
    off_tens += ms % 10 != 0;
  }
  // Dozens of lines in 10 ms steps would all end in 0.
  ASSERT_GT(lines, 20) << text;
  EXPECT_GT(off_tens, 0) << text;
  EXPECT_EQ(d.Quit(), 0);
}

// go perft N: the leaves below each legal move, then their sum, as engines print
// them; no bestmove follows.
TEST(UciOptions, GoPerftCountsTheLeavesOfEachMove) {
  Dialogue d("uci");
  d.Ask("uci\n", "uciok\n", 5);
  struct Case {
    const char* position;
    int depth;
    uint64_t leaves;
    int moves;
  };
  const Case cases[] = {
      {"startpos", 3, 8902, 20},
      {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862, 48},
      {"fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238, 14},
      {"fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467, 6},
      {"fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379, 44},
      {"fen 7k/8/8/8/8/8/8/K7 w - - 0 1", 1, 3, 3},
  };
  for (const Case& c : cases) {
    const std::string text =
        d.Ask(std::string("position ") + c.position + "\ngo perft " + std::to_string(c.depth) + "\nisready\n",
              "readyok\n", 30);
    const std::regex move_line("\n?([a-h][1-8][a-h][1-8][qrbn]?): ([0-9]+)\n");
    uint64_t sum = 0;
    int moves = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), move_line); it != std::sregex_iterator();
         ++it) {
      sum += std::stoull((*it)[2].str());
      moves++;
    }
    EXPECT_EQ(moves, c.moves) << c.position;
    EXPECT_EQ(sum, c.leaves) << c.position;
    EXPECT_NE(text.find("\n\nNodes searched: " + std::to_string(c.leaves) + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("bestmove"), std::string::npos) << text;
  }
  EXPECT_EQ(d.Quit(), 0);
}

// A move played without a search (the only legal one) reports the score of a
// short search of it: mated next move stays a mate; a draw against another
// program is a draw, and against a person worth less.
TEST(UciOptions, ForcedMovesAndDrawsAreScoredAsTheyStand) {
  Dialogue d("uci");
  d.Ask("uci\n", "uciok\n", 5);
  // Kg1 alone, then Qg2 mates.
  std::string text =
      d.Ask("position fen k7/8/8/8/8/5q2/r7/7K w - - 0 1\ngo wtime 10000 btime 10000\n", "bestmove", 10);
  EXPECT_NE(text.find("bestmove h1g1"), std::string::npos) << text;
  std::vector<Info> lines = InfoLines(text);
  ASSERT_FALSE(lines.empty()) << text;
  EXPECT_EQ(lines.back().score, "mate -1") << text;
  EXPECT_EQ(lines.back().move, "h1g1") << text;

  const std::string bare_kings = "position fen 8/8/4k3/8/8/3K4/8/8 w - - 0 1\ngo wtime 20000 btime 20000\n";
  text = d.Ask(bare_kings, "bestmove", 10);
  lines = InfoLines(text);
  ASSERT_FALSE(lines.empty()) << text;
  EXPECT_EQ(lines.back().score, "cp 0") << text;
  text = d.Ask("setoption name UCI_Opponent value none none human Someone\n" + bare_kings, "bestmove", 10);
  lines = InfoLines(text);
  ASSERT_FALSE(lines.empty()) << text;
  EXPECT_NE(lines.back().score, "cp 0") << text;
  text = d.Ask("setoption name UCI_Opponent value none 2500 computer Phalanx\n" + bare_kings, "bestmove", 10);
  lines = InfoLines(text);
  ASSERT_FALSE(lines.empty()) << text;
  EXPECT_EQ(lines.back().score, "cp 0") << text;
  EXPECT_EQ(d.Quit(), 0);
}

// A limited strength plays within the clock and, at the lowest rating, stops at
// a shallow depth; the style default is the modern one.
TEST(UciOptions, LimitedStrengthIsShallowAndKeepsToTheClock) {
  Dialogue d("uci");
  const std::string options = d.Ask("uci\n", "uciok\n", 5);
  EXPECT_NE(options.find("option name Style type combo default modern"), std::string::npos) << options;
  d.Ask("setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1350\nisready\n",
        "readyok\n");
  const auto start = std::chrono::steady_clock::now();
  const std::string text = d.Ask("position startpos moves e2e4\ngo wtime 3000 btime 3000\n", "bestmove", 5);
  EXPECT_LT(SecondsSince(start), 1.0);
  int deepest = 0;
  for (const Info& info : InfoLines(text)) deepest = std::max(deepest, info.depth);
  EXPECT_GT(deepest, 0) << text;
  EXPECT_LT(deepest, 8) << text;
  EXPECT_EQ(d.Quit(), 0);
}

// Protocol 2: force, new, result and setboard while the program thinks stop the
// search without a move; new ends a depth limit; the options of the features.
TEST(Xboard2Options, CommandsDuringTheOwnSearchStopItWithoutAMove) {
  Dialogue d(nullptr);
  d.Ask("xboard\nprotover 2\n", "done=1\n", 5);
  for (const char* stop :
       {"force", "new", "result 1/2-1/2 {adjourned}", "setboard 7k/8/8/8/8/8/8/K5R1 w - - 0 1"}) {
    d.Ask("new\nlevel 0 1 0\ntime 6000\notim 6000\ngo\n", "", 0);
    // Into the search.
    WaitFor(d.child, "\n", 0.3, d.child.seen.size());
    const std::string text = d.Ask(std::string(stop) + "\nping 3\n", "pong 3\n", 10);
    EXPECT_EQ(text, "pong 3\n") << stop;
    EXPECT_EQ(d.Ask("ping 4\n", "pong 4\n", 5), "pong 4\n") << stop;
  }
  // sd holds until new: lines of 3 plies or more come only after it.
  const std::regex deeper("(^|\n)([3-9]|[1-9][0-9]) -?[0-9]+ ");
  std::string text = d.Ask("new\npost\nnoise 0\nsd 2\nlevel 0 1 0\ngo\n", "move ", 10);
  EXPECT_FALSE(std::regex_search(text, deeper)) << text;
  text = d.Ask("new\nlevel 0 1 0\ntime 3000\notim 3000\ngo\n", "move ", 20);
  EXPECT_TRUE(std::regex_search(text, deeper)) << text;
  EXPECT_EQ(d.Quit(), 0);
}

// The only legal move is scored by a short search of it: mated next move is
// posted as the mate in one against the program.
TEST(Xboard2Options, ForcedMoveUnderMateIsPostedAsTheMate) {
  Dialogue d(nullptr);
  d.Ask("xboard\nprotover 2\n", "done=1\n", 5);
  const std::string text = d.Ask(
      "post\nnew\nforce\nsetboard k7/8/8/8/8/5q2/r7/7K w - - 0 1\nlevel 0 1 0\ntime 6000\notim 6000\ngo\n",
      "move h1g1\n", 10);
  // Its last thinking line: the mate in one against the program, Kg1 Qd1# or the like.
  const std::regex posted("\n[0-9]+ (-?[0-9]+) [0-9]+ [0-9]+ Kg1 Q[a-h][1-8]#\n");
  std::smatch last;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), posted); it != std::sregex_iterator(); ++it)
    last = *it;
  ASSERT_FALSE(last.empty()) << text;
  EXPECT_EQ(last[1].str(), "-100001") << text;
  EXPECT_EQ(d.Quit(), 0);
}

TEST(Xboard2Options, OptionsAndExcludedMovesOfTheAnalysis) {
  Dialogue d(nullptr);
  const std::string features = d.Ask("xboard\nprotover 2\n", "done=1\n", 5);
  for (const char* feature :
       {"feature exclude=1\n", "feature option=\"Style -combo *modern /// classic\"\n",
        "feature option=\"MultiPV -spin 1 1 256\"\n", "feature option=\"Limit Strength -check 0\"\n",
        "feature option=\"Elo -spin 1350 1350 2850\"\n"})
    EXPECT_NE(features.find(feature), std::string::npos) << feature;
  struct Case {
    const char* line;
    const char* told;
  };
  for (const Case& c : {Case{"option MultiPV=zero", "Error (MultiPV must be 1 to 256): option MultiPV=zero\n"},
                        Case{"option Elo=100", "Error (Elo must be 1350 to 2850): option Elo=100\n"},
                        Case{"option Style=fancy", "Error (no such style): option Style=fancy\n"},
                        Case{"option Colour=blue", "Error (unknown option): option Colour=blue\n"},
                        Case{"option MultiPV", "Error (option needs NAME=VALUE): option MultiPV\n"}}) {
    const std::string text = d.Ask(std::string(c.line) + "\nping 1\n", "pong 1\n", 5);
    EXPECT_NE(text.find(c.told), std::string::npos) << c.line << "\n" << text;
  }
  // Two lines at each depth, each headed by another move.
  std::string text = d.Ask(
      "option MultiPV=2\nnoise 0\nnew\nforce\nsetboard r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R "
      "w KQ - 0 1\n"
      "post\nanalyze\n",
      "\n6 ", 10);
  text += d.Ask("exit\nping 1\n", "pong 1\n", 5);
  std::set<std::string> firsts;
  const std::regex line("\n5 -?[0-9]+ [0-9]+ [0-9]+ ([^ \n]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    firsts.insert((*it)[1].str());
  EXPECT_GE(firsts.size(), 2u) << text;
  // The mate left out of the analysis, then taken back in while it runs.
  text =
      d.Ask("option MultiPV=1\nsetboard 7k/8/6K1/8/8/8/8/5Q2 w - - 0 1\nexclude f1f8\nanalyze\n", " Kg8 ", 10);
  EXPECT_EQ(text.find("Qf8"), std::string::npos) << text;
  d.Ask("include all\n", "Qf8#", 10);
  d.Ask("exit\nping 3\n", "pong 3\n", 5);
  EXPECT_EQ(d.Quit(), 0);
}

}  // namespace
