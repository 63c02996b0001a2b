// What a front end of xboard protocol 2 or UCI sends that the program cannot
// take as it stands, and failures on the program's side: each is answered in
// the protocol's own form (tellusererror, Illegal move, info string), never
// silently, and never with another position than the one sent.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "driver/transcript_support.h"

namespace {

// Runs the program in a fresh folder on input, with files limited to blocks
// of 512 bytes when blocks is not negative (0: no file can grow at all).
std::string Dialogue(const std::string& input, int blocks = -1, const std::string& argument = "") {
  const std::string folder = FreshFolder();
  WriteWholeFile(folder + "/input.txt", input);
  const std::string limit = blocks < 0 ? "" : "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; ";
  const std::string command = "cd '" + folder + "' && sh -c \"" + limit + "exec timeout 60 '" + ProgramPath() +
                              "' " + argument + " < input.txt\" 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) output.append(block, got);
    pclose(pipe);
  }
  std::filesystem::remove_all(folder);
  return output;
}

const char* kXboard2 = "xboard\nprotover 2\n";

TEST(FrontEndFaults, CastlingRightsTheBoardDoesNotAllowAreDroppedNotTheBoard) {
  const std::string uci = Dialogue("uci\nposition fen 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1\ngo depth 3\nquit\n");
  EXPECT_NE(uci.find("info string castling rights KQkq do not match the board; dropped.\n"), std::string::npos)
      << uci;
  EXPECT_TRUE(std::regex_search(uci, std::regex("bestmove e1[a-h][12]"))) << uci;
  // A rook that is there keeps its right; the one that is not loses it.
  const std::string kept = Dialogue("uci\nposition fen r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1\nd\nquit\n");
  EXPECT_NE(kept.find("info string castling rights Qk do not match the board; dropped.\n"), std::string::npos)
      << kept;
  EXPECT_NE(kept.find("setboard r3k3/8/8/8/8/8/8/4K2R w Kq\n"), std::string::npos) << kept;

  const std::string xboard = Dialogue(
      std::string(kXboard2) + "new\nforce\nsetboard 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1\nsd 3\ngo\nquit\n");
  EXPECT_NE(xboard.find("tellusererror castling rights KQkq do not match the board; dropped.\n"),
            std::string::npos)
      << xboard;
  EXPECT_TRUE(std::regex_search(xboard, std::regex("\nmove e1[a-h][12]\n"))) << xboard;
}

TEST(FrontEndFaults, AUciLineOfAHundredKilobytesIsReadWhole) {
  std::string moves;
  for (int i = 0; i < 5000; i++) moves += " g1f3 g8f6 f3g1 f6g8";
  const std::string line = "position startpos moves" + moves + " e2e4\n";
  ASSERT_GT(line.size(), 100000u);
  const std::string output = Dialogue("uci\n" + line + "go depth 2\nquit\n");
  // Black is to move after the last move of the line.
  EXPECT_TRUE(std::regex_search(output, std::regex("bestmove [a-h][78][a-h][1-8]"))) << output.substr(0, 2000);
  EXPECT_EQ(output.find("info string"), std::string::npos) << output.substr(0, 2000);
}

TEST(FrontEndFaults, Protocol2TakesOnlyAWholeLegalMoveOfTheSideToMove) {
  const std::string output =
      Dialogue(std::string(kXboard2) +
               "new\nforce\nusermove e7e5\nusermove e2e4\nusermove d2d4\nusermove e7e5e5\n"
               "usermove e7e5\nsetboard 4k3/8/8/8/8/8/8/4K3 x - - 0 1\nusermove e8d8\n"
               "usermove g1f3\nping 1\nquit\n");
  for (const char* refused : {"Illegal move: e7e5\nIllegal move: d2d4\nIllegal move: e7e5e5\n",
                              "tellusererror side to move is bad\ntellusererror Illegal position\n"
                              "Illegal move: e8d8\npong 1\n"})
    EXPECT_NE(output.find(refused), std::string::npos) << refused << "\n---\n" << output;
  // After 1. e4 e5 the refused set-up left the game: Nf3 was played at move 2.
  EXPECT_EQ(output.find("Illegal move: g1f3"), std::string::npos) << output;
}

TEST(FrontEndFaults, WriteFailuresReachTheFrontEnd) {
  const std::string xboard = Dialogue(
      std::string(kXboard2) + "new\nforce\nusermove e2e4\nsavegame g.pgn\nsavepos p.pos\nping 1\nquit\n", 0);
  for (const char* said : {"tellusererror unable to write g.pgn; it is left as it was.\n",
                           "tellusererror unable to write p.pos; it is left as it was.\n"})
    EXPECT_NE(xboard.find(said), std::string::npos) << said << "\n---\n" << xboard;
  const std::string uci =
      Dialogue("uci\nsetoption name Log value true\nposition startpos moves e2e4\ngo depth 1\nquit\n", 0);
  EXPECT_NE(uci.find("info string unable to write"), std::string::npos) << uci;
  EXPECT_TRUE(std::regex_search(uci, std::regex("bestmove [a-h][78]"))) << uci;
}

TEST(FrontEndFaults, StZeroMovesWithinTheTimeOfNoClock) {
  const std::string folder = FreshFolder();
  Child child = StartProgram(folder);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(Send(child, std::string(kXboard2) + "new\nst 0\nusermove e2e4\n"));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor(child, "\nmove ", 20));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(), 5.0);
  ASSERT_TRUE(Send(child, "quit\n"));
  EXPECT_EQ(Finish(child), 0);
  std::filesystem::remove_all(folder);
}

TEST(FrontEndFaults, APawnTableBelowTheLeastSizeIsRefusedAsHashIs) {
  const std::string output = Dialogue("hashp 8\nhashp 64K\nquit\n");
  EXPECT_NE(output.find("ERROR.  Minimum pawn hash table size is 64K bytes.\n"), std::string::npos) << output;
  EXPECT_NE(output.find("pawn hash table memory = 64K bytes.\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("0K bytes"), std::string::npos) << output;
}

}  // namespace
