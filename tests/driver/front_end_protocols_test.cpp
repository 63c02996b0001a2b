// The modern front-end dialogues through a pipe, as a front end speaks them:
// xboard protocol 2 (features, usermove, ping while thinking, setboard with its
// counters, results, errors) and UCI (options, go forms, exactly one bestmove).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "book/polyglot_test_support.h"
#include "driver/transcript_support.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Session {
  std::string folder = FreshFolder();
  Child child;
  explicit Session(const char* argument = nullptr) { child = StartProgram(folder, argument); }
  // What the program wrote after mark, and the mark moved past it.
  std::string Since(size_t* mark) {
    const std::string text = child.seen.substr(*mark);
    *mark = child.seen.size();
    return text;
  }
  ~Session() { std::filesystem::remove_all(folder); }
};

TEST(Xboard2, HandshakeAndAGameInTheProtocolsForms) {
  Session s;
  ASSERT_GT(s.child.pid, 0);
  ASSERT_TRUE(WaitFor(s.child, "White(1): ", 10));  // started: the console prompt of protocol 1
  size_t mark = s.child.seen.size();
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(Send(s.child, "xboard\nprotover 2\n"));
  ASSERT_TRUE(WaitFor(s.child, "done=1\n", 5, mark));
  EXPECT_LT(SecondsSince(asked), 0.1);
  std::string text = s.Since(&mark);
  for (const char* feature : {"myname=\"Marlix ", "ping=1", "setboard=1", "usermove=1", "san=0", "colors=0",
                              "time=1", "draw=1", "sigint=0", "sigterm=1", "reuse=1", "analyze=1",
                              "playother=1", "memory=1", "variants=\"normal\"", "name=1", "smp=1", "debug=1"})
    EXPECT_NE(text.find(feature), std::string::npos) << feature;

  // A move, and a ping while the program thinks: the pong follows the move. No
  // echo, time-control chatter or prompt reaches the front end.
  ASSERT_TRUE(Send(s.child,
                   "accepted usermove\nnew\ncomputer\nname Fairy-Max 5.0b\nlevel 40 0:30 0\npost\n"
                   "time 3000\notim 3000\n"
                   "usermove e2e4\nping 7\n"));
  ASSERT_TRUE(WaitFor(s.child, "pong 7\n", 20, mark));
  text = s.Since(&mark);
  const std::regex move("\nmove ([a-h][1-8][a-h][1-8])\n");
  EXPECT_TRUE(std::regex_search("\n" + text, move)) << text;
  EXPECT_LT(text.find("\nmove "), text.find("pong 7")) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("(^|\n)[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [^\n]+\n"))) << text;
  for (const char* stray : {"moves/", "1. e2e4", "White(", "Black(", "<HT>", "\t", "time control"})
    EXPECT_EQ(text.find(stray), std::string::npos) << stray << " in:\n" << text;

  // Errors in the protocol's forms, once per line.
  ASSERT_TRUE(Send(s.child, "force\nfoo bar baz\nusermove e2e5\nnps 1000\nping 8\n"));
  ASSERT_TRUE(WaitFor(s.child, "pong 8\n", 5, mark));
  text = s.Since(&mark);
  EXPECT_EQ(Count(text, "Error (unknown command): foo"), 1u) << text;
  EXPECT_NE(text.find("Illegal move: e2e5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Error (not supported): nps"), std::string::npos) << text;

  // A full FEN with its counters: mate in one is played and claimed.
  ASSERT_TRUE(Send(s.child, "setboard 7k/8/6K1/8/8/8/8/5Q2 w - - 12 40\ngo\n"));
  ASSERT_TRUE(WaitFor(s.child, "1-0 {White mates}\n", 20, mark));
  text = s.Since(&mark);
  EXPECT_NE(text.find("move f1f8\n1-0 {White mates}\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 100001 "), std::string::npos) << text;

  // The fifty-move clock of the FEN counts: one more quiet move is the draw.
  ASSERT_TRUE(Send(s.child,
                   "new\nforce\nsetboard 8/8/4k3/8/8/3K4/3R4/8 b - - 99 80\nplayother\n"
                   "usermove e6e5\n"));
  ASSERT_TRUE(WaitFor(s.child, "1/2-1/2 {50 move rule}\n", 10, mark));
  ASSERT_TRUE(
      Send(s.child, "new\nforce\nsetboard 8/8/4k3/8/8/3K4/8/6N1 b - - 0 1\nplayother\nusermove e6e5\n"));
  ASSERT_TRUE(WaitFor(s.child, "1/2-1/2 {Insufficient material}\n", 10, mark));
  ASSERT_TRUE(Send(s.child, "new\nforce\nsetboard 7k/8/4Q1K1/8/8/8/8/8 w - - 0 1\nplayother\nusermove e6f7\n"));
  ASSERT_TRUE(WaitFor(s.child, "1/2-1/2 {Stalemate}\n", 10, mark));
  s.Since(&mark);
  // "result" ends the game quietly; nothing is said to it.
  ASSERT_TRUE(Send(s.child, "result 1/2-1/2 {Stalemate}\nping 9\n"));
  ASSERT_TRUE(WaitFor(s.child, "pong 9\n", 5, mark));
  EXPECT_EQ(s.Since(&mark), "pong 9\n");
  ASSERT_TRUE(Send(s.child, "quit\n"));
  EXPECT_EQ(Finish(s.child), 0);
}

// A Polyglot book that cannot be used is told to the user, as protocol 2 tells
// errors; a book named there plays its move.
TEST(Xboard2, PolyglotBookRefusedOrPlayed) {
  Session s;
  ASSERT_GT(s.child.pid, 0);
  size_t mark = 0;
  const std::string book = s.folder + "/openings.bin";
  WritePolyglotFile(book, {{0x823c9b50fd114196ULL, PolyglotMoveWord("g8f6"), 1, 0}});
  ASSERT_TRUE(Send(s.child, "xboard\nprotover 2\npolyglot " + s.folder + "/none.bin\nping 1\n"));
  ASSERT_TRUE(WaitFor(s.child, "pong 1\n", 5, mark));
  EXPECT_NE(s.Since(&mark).find("tellusererror polyglot book refused: cannot read " + s.folder +
                                "/none.bin: No such file or directory\npong 1\n"),
            std::string::npos);
  ASSERT_TRUE(Send(s.child, "polyglot " + book + "\nnew\nlevel 40 5 0\nusermove e2e4\nping 2\n"));
  ASSERT_TRUE(WaitFor(s.child, "pong 2\n", 10, mark));
  EXPECT_NE(s.Since(&mark).find("move g8f6\n"), std::string::npos);
  ASSERT_TRUE(Send(s.child, "quit\n"));
  EXPECT_EQ(Finish(s.child), 0);
}

// Each thinking line once; a fail high or low as the root move with "!" or "?".
TEST(Xboard2, ThinkingLinesOnceAndBoundsMarked) {
  Session s;
  ASSERT_GT(s.child.pid, 0);
  size_t mark = 0;
  struct Case {
    const char* fen;
    const char* bound;  // a line that must appear
  };
  for (const Case& c :
       {Case{"2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1", " f5 !\n"},
        Case{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", " dxe6 ?\n"}}) {
    // The classic style, whose tree of 7 plies is past the noise level.
    ASSERT_TRUE(
        Send(s.child, std::string("xboard\nprotover 2\noption Style=classic\npost\nnew\nforce\nsetboard ") +
                          c.fen + "\nsd 7\ngo\nping 1\n"));
    ASSERT_TRUE(WaitFor(s.child, "pong 1\n", 30, mark)) << c.fen;
    const std::string text = s.Since(&mark);
    EXPECT_NE(text.find(c.bound), std::string::npos) << text;
    // Lines are "ply score time nodes pv": no two neighbours tell the same ply,
    // score and line.
    const std::regex thinking("([0-9]+) (-?[0-9]+) [0-9]+ [0-9]+ ([^\n]*)\n");
    std::string previous;
    int lines = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), thinking); it != std::sregex_iterator();
         ++it) {
      const std::string told = (*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str();
      EXPECT_NE(told, previous) << text;
      previous = told;
      lines++;
    }
    EXPECT_GE(lines, 3) << text;
  }
  ASSERT_TRUE(Send(s.child, "quit\n"));
  EXPECT_EQ(Finish(s.child), 0);
}

// setboard keeps both counters of the FEN: the saved game numbers its moves
// from the FEN's move number and its FEN tag carries them, also after a take-back.
TEST(Xboard2, SetboardKeepsTheMoveNumber) {
  Session s;
  ASSERT_GT(s.child.pid, 0);
  struct Case {
    const char* fen;
    const char* moves;  // played in force mode, the last two taken back with "remove"
    const char* saved;  // the move text of the saved game
  };
  int ping = 0;
  for (const Case& c : {Case{"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 30",
                             "f1c4 f8c5 e1g1 g8f6", "\n30. Bc4 Bc5 *\n"},
                        Case{"8/8/4k3/8/8/3K4/3R4/8 b - - 7 41", "e6e5 d2e2 e5f4", "\n41... Ke5 *\n"}}) {
    std::string order = std::string("xboard\nprotover 2\nnew\nforce\nsetboard ") + c.fen + "\n";
    std::istringstream moves(c.moves);
    for (std::string move; moves >> move;) order += "usermove " + move + "\n";
    order += "remove\nsavegame saved.pgn\nping " + std::to_string(++ping) + "\n";
    ASSERT_TRUE(Send(s.child, order));
    ASSERT_TRUE(WaitFor(s.child, "pong " + std::to_string(ping) + "\n", 10));
    const std::string saved = ReadWholeFile(s.folder + "/saved.pgn");
    EXPECT_NE(saved.find(std::string("[FEN \"") + c.fen + "\"]"), std::string::npos) << saved;
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
  }
  ASSERT_TRUE(Send(s.child, "quit\n"));
  EXPECT_EQ(Finish(s.child), 0);
}

// A front end that opens with protover 2 sees none of the console's start-up
// text (banner, prompt, "Chess"): its first line is the feature list. One that
// says nothing for a while gets the start-up text as before (the handshake
// test above waits for the prompt).
TEST(Xboard2, StartupTextNeverReachesAProtocol2FrontEnd) {
  Session s;
  ASSERT_GT(s.child.pid, 0);
  ASSERT_TRUE(Send(s.child, "xboard\nprotover 2\nping 1\n"));
  ASSERT_TRUE(WaitFor(s.child, "pong 1\n", 10));
  EXPECT_EQ(s.child.seen.rfind("feature done=0\n", 0), 0u) << s.child.seen;
  EXPECT_EQ(s.child.seen.find("Chess"), std::string::npos) << s.child.seen;
  ASSERT_TRUE(Send(s.child, "quit\n"));
  EXPECT_EQ(Finish(s.child), 0);
}

TEST(Xboard2, WithoutAClockTheMoveComesWithinSeconds) {
  Session s;
  ASSERT_GT(s.child.pid, 0);
  ASSERT_TRUE(Send(s.child, "xboard\nprotover 2\nnew\nusermove e2e4\n"));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor(s.child, "\nmove ", 20));
  EXPECT_LT(SecondsSince(asked), 5.0);
  ASSERT_TRUE(Send(s.child, "quit\n"));
  EXPECT_EQ(Finish(s.child), 0);
}

TEST(Xboard2, EndOfInputStopsASearchAtOnce) {
  Session s;
  ASSERT_GT(s.child.pid, 0);
  // Analysis would never end on its own.
  ASSERT_TRUE(Send(s.child, "xboard\nprotover 2\npost\nanalyze\n"));
  ASSERT_TRUE(WaitFor(s.child, "done=1\n", 5));
  close(s.child.input);
  s.child.input = -1;
  const auto closed = std::chrono::steady_clock::now();
  EXPECT_EQ(Finish(s.child), 0);
  EXPECT_LT(SecondsSince(closed), 2.0);
}

TEST(Uci, OptionsGoFormsAndOneBestMoveForEveryGo) {
  Session s("uci");
  ASSERT_GT(s.child.pid, 0);
  size_t mark = 0;
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(Send(s.child, "uci\n"));
  ASSERT_TRUE(WaitFor(s.child, "uciok\n", 5));
  EXPECT_LT(SecondsSince(asked), 1.0);
  std::string text = s.Since(&mark);
  EXPECT_EQ(text.rfind("id name Marlix ", 0), 0u) << text;
  for (const char* option :
       {"option name Hash type spin default 16 min 1 max 65536\n", "option name Clear Hash type button\n",
        "option name Ponder type check", "option name Move Overhead type spin",
        "option name Threads type spin default 1 min 1 max 256\n",
        "option name Style type combo default modern var classic var modern\n",
        "option name MultiPV type spin default 1 min 1 max 256\n", "option name UCI_LimitStrength type check",
        "option name UCI_Elo type spin default 1350 min 1350 max 2850\n",
        "option name UCI_Opponent type string"})
    EXPECT_NE(text.find(option), std::string::npos) << option;

  const std::regex best("bestmove ([a-h][1-8][a-h][1-8][qrbn]?)( ponder [a-h][1-8][a-h][1-8][qrbn]?)?\n");
  ASSERT_TRUE(Send(s.child, "setoption name Hash value 4\nucinewgame\nisready\n"));
  ASSERT_TRUE(WaitFor(s.child, "readyok\n", 5, mark));
  s.Since(&mark);
  // A clock: the move comes well inside it.
  ASSERT_TRUE(Send(s.child, "position startpos moves e2e4 e7e5\ngo wtime 1000 btime 1000 winc 10 binc 10\n"));
  const auto clock_start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor(s.child, "bestmove", 5, mark));
  EXPECT_LT(SecondsSince(clock_start), 0.5);
  ASSERT_TRUE(WaitFor(s.child, "\n", 1, s.child.seen.find("bestmove", mark)));
  text = s.Since(&mark);
  EXPECT_TRUE(std::regex_search(text, best)) << text;
  EXPECT_TRUE(
      std::regex_search(text, std::regex("info depth [0-9]+ seldepth [0-9]+ score cp -?[0-9]+ nodes [0-9]+ "
                                         "nps [0-9]+ time [0-9]+ hashfull [0-9]+ pv [a-h1-8 ]+\n")))
      << text;

  // A clock already below zero is a clock all the same, and a clock nearly
  // empty is answered one ply deep, so that the increments can fill it again;
  // a little more on the clock is searched as usual.
  for (const char* nearly_out :
       {"go wtime -40 btime 1000 winc 10 binc 10\n", "go wtime 120 btime 1000 winc 10 binc 10\n"}) {
    ASSERT_TRUE(Send(s.child, nearly_out));
    ASSERT_TRUE(WaitFor(s.child, "bestmove", 5, mark));
    ASSERT_TRUE(WaitFor(s.child, "\n", 1, s.child.seen.find("bestmove", mark)));
    text = s.Since(&mark);
    EXPECT_NE(text.find("info depth 1 "), std::string::npos) << nearly_out << text;
    EXPECT_EQ(text.find("info depth 2 "), std::string::npos) << nearly_out << text;
  }
  ASSERT_TRUE(Send(s.child, "go wtime 1000 btime 1000 winc 10 binc 10\n"));
  ASSERT_TRUE(WaitFor(s.child, "bestmove", 5, mark));
  ASSERT_TRUE(WaitFor(s.child, "\n", 1, s.child.seen.find("bestmove", mark)));
  text = s.Since(&mark);
  EXPECT_NE(text.find("info depth 2 "), std::string::npos) << text;

  // go infinite and go ponder: no bestmove before stop or ponderhit, not even
  // after a mate is found; exactly one afterwards.
  for (const char* order : {"go infinite\n", "go ponder wtime 5000 btime 5000\n"}) {
    ASSERT_TRUE(Send(s.child, std::string("position fen 7k/8/6K1/8/8/8/8/5Q2 w - - 0 1\n") + order));
    ASSERT_TRUE(WaitFor(s.child, "score mate 1", 5, mark));
    ASSERT_TRUE(Send(s.child, "isready\n"));
    ASSERT_TRUE(WaitFor(s.child, "readyok\n", 5, mark));
    EXPECT_EQ(s.child.seen.find("bestmove", mark), std::string::npos) << order;
    ASSERT_TRUE(
        Send(s.child, std::string(order).find("ponder") != std::string::npos ? "ponderhit\n" : "stop\n"));
    ASSERT_TRUE(WaitFor(s.child, "bestmove f1f8", 5, mark)) << order;
    ASSERT_TRUE(Send(s.child, "isready\n"));
    ASSERT_TRUE(WaitFor(s.child, "readyok\n", 5, mark));
    EXPECT_EQ(Count(s.Since(&mark), "bestmove"), 1u) << order;
  }

  // An immediate stop still gets its one bestmove; depth and node limits end by themselves.
  ASSERT_TRUE(Send(s.child, "position startpos\ngo infinite\nstop\n"));
  ASSERT_TRUE(WaitFor(s.child, "bestmove", 5, mark));
  const size_t depth_mark = s.child.seen.find("bestmove", mark) + 1;
  ASSERT_TRUE(Send(s.child, "go depth 4\n"));
  ASSERT_TRUE(WaitFor(s.child, "bestmove", 10, depth_mark));
  EXPECT_EQ(s.child.seen.find("info depth 5 ", depth_mark), std::string::npos) << "go depth 4 went deeper";
  // isready only after the bestmove: sent during the search it may be answered first.
  ASSERT_TRUE(Send(s.child, "go nodes 5000 searchmoves a2a3\n"));
  ASSERT_TRUE(WaitFor(s.child, "bestmove a2a3", 10, mark));
  ASSERT_TRUE(Send(s.child, "isready\n"));
  ASSERT_TRUE(WaitFor(s.child, "readyok\n", 5, s.child.seen.find("bestmove a2a3", mark)));
  text = s.Since(&mark);
  EXPECT_EQ(Count(text, "bestmove"), 3u) << text;

  // A node limit far below the clock checks' interval holds: no report counts
  // more than a few nodes past it. The selective depth goes past the depth
  // where captures are searched out.
  ASSERT_TRUE(Send(s.child,
                   "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\n"
                   "go nodes 1500\n"));
  ASSERT_TRUE(WaitFor(s.child, "bestmove", 10, mark));
  text = s.Since(&mark);
  const std::regex info("info depth ([0-9]+) seldepth ([0-9]+) [^\n]* nodes ([0-9]+) ");
  bool deeper = false;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), info); it != std::sregex_iterator(); ++it) {
    EXPECT_LE(std::stoull((*it)[3].str()), 1600u) << text;
    EXPECT_GE(std::stoi((*it)[2].str()), std::stoi((*it)[1].str())) << text;
    deeper = deeper || std::stoi((*it)[2].str()) > std::stoi((*it)[1].str());
  }
  EXPECT_TRUE(deeper) << text;

  // The search style, as the console's style command names it.
  ASSERT_TRUE(Send(s.child, "setoption name Style value classic\nsetoption name Style value fancy\nisready\n"));
  ASSERT_TRUE(WaitFor(s.child, "readyok\n", 5, mark));
  text = s.Since(&mark);
  EXPECT_NE(text.find("info string Style refused: fancy is not a search style (classic or modern); it stays "
                      "classic\n"),
            std::string::npos)
      << text;

  ASSERT_TRUE(Send(s.child, "quit\n"));
  EXPECT_EQ(Finish(s.child), 0);
  // A front end starts engines in its own folder: nothing is written there.
  EXPECT_TRUE(std::filesystem::is_empty(s.folder));
}

// BookFile names a Polyglot book, asked while OwnBook is on: its move comes at
// once. A file that cannot be read is refused with a word, an empty value names none.
TEST(Uci, PolyglotBookFileWhileOwnBookIsOn) {
  Session s("uci");
  ASSERT_GT(s.child.pid, 0);
  size_t mark = 0;
  const std::string book = s.folder + "/openings.bin";
  WritePolyglotFile(book, {{0x463b96181691fc9cULL, PolyglotMoveWord("g1f3"), 1, 0}});
  ASSERT_TRUE(Send(s.child, "uci\n"));
  ASSERT_TRUE(WaitFor(s.child, "uciok\n", 5));
  std::string text = s.Since(&mark);
  for (const char* option :
       {"option name OwnBook type check default false\n", "option name BookFile type string default <empty>\n",
        "option name Best Book Move type check default false\n"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
  const std::string searched = "info depth 2 ";
  ASSERT_TRUE(Send(s.child, "setoption name BookFile value " + book + "\nposition startpos\ngo depth 2\n"));
  ASSERT_TRUE(WaitFor(s.child, "bestmove", 10, mark));
  EXPECT_NE(s.Since(&mark).find(searched), std::string::npos) << "OwnBook off: the book is not asked";
  ASSERT_TRUE(Send(s.child, "setoption name OwnBook value true\nposition startpos\ngo depth 2\n"));
  ASSERT_TRUE(WaitFor(s.child, "bestmove g1f3\n", 10, mark));
  // The book's move is scored by a search of that move alone.
  text = s.Since(&mark);
  const std::regex pv(" pv ([a-h1-8]+)");
  int lines = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pv); it != std::sregex_iterator();
       ++it, lines++)
    EXPECT_EQ((*it)[1].str(), "g1f3") << text;
  EXPECT_GT(lines, 0) << text;
  ASSERT_TRUE(Send(s.child, "setoption name BookFile value " + s.folder + "/none.bin\nisready\n"));
  ASSERT_TRUE(WaitFor(s.child, "readyok\n", 5, mark));
  text = s.Since(&mark);
  EXPECT_NE(text.find("info string BookFile refused: cannot read " + s.folder +
                      "/none.bin: No such file or directory\n"),
            std::string::npos)
      << text;
  ASSERT_TRUE(Send(s.child, "setoption name BookFile value " + book +
                                "\nsetoption name BookFile value\nposition startpos\ngo depth 2\n"));
  ASSERT_TRUE(WaitFor(s.child, "bestmove", 10, mark));
  text = s.Since(&mark);
  EXPECT_NE(text.find(searched), std::string::npos) << text;
  EXPECT_EQ(text.find("no such option"), std::string::npos) << text;
  ASSERT_TRUE(Send(s.child, "quit\n"));
  EXPECT_EQ(Finish(s.child), 0);
}

// "uci" typed into a plain start: the files start-up made are removed when
// nothing has used them, a file that was there before is never touched, and
// a session's record stays once a move was played.
TEST(Uci, TypedIntoAPlainStartLeavesOnlyFilesInUse) {
  namespace fs = std::filesystem;
  struct Case {
    const char* before;                  // typed before "uci"
    bool user_book_learning;             // a book.lrn of the user's is there
    std::vector<const char*> remaining;  // files left in the folder
  };
  for (const Case& c : {Case{"", false, {}}, Case{"sd 1\ne4\n", true, {"book.lrn", "game.001", "log.001"}}}) {
    const std::string folder = FreshFolder();
    if (c.user_book_learning) WriteWholeFile(folder + "/book.lrn", "kept\n");
    Child child = StartProgram(folder);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(Send(child, std::string(c.before) + "uci\n"));
    ASSERT_TRUE(WaitFor(child, "uciok\n", 10));
    if (!c.before[0]) {
      EXPECT_EQ(child.seen.rfind("id name Marlix", 0), 0u) << child.seen;
    }
    ASSERT_TRUE(Send(child, "quit\n"));
    EXPECT_EQ(Finish(child), 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>(c.remaining.begin(), c.remaining.end())) << c.before;
    if (c.user_book_learning) {
      EXPECT_EQ(ReadWholeFile(folder + "/book.lrn"), "kept\n");
    }
    fs::remove_all(folder);
  }
}

TEST(CommandLine, HelpAndVersionExitAtOnceAndWriteNothing) {
  for (const char* argument : {"--help", "--version"}) {
    Session s(argument);
    ASSERT_GT(s.child.pid, 0);
    EXPECT_EQ(Finish(s.child), 0) << argument;
    EXPECT_TRUE(std::filesystem::is_empty(s.folder)) << argument;
    EXPECT_NE(s.child.seen.find("Marlix 0.1"), std::string::npos) << s.child.seen;
  }
  Session help("--help");
  Finish(help.child);
  for (const char* part : {"uci", "xboard", "protover 2", "bench", "logpath="})
    EXPECT_NE(help.child.seen.find(part), std::string::npos) << part;
}

}  // namespace
