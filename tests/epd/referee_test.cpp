// A small referee of our own drives the program's referee mode through the two
// pipe files: sign-on, reset, a reply for White from the initial position, a
// Black move executed, the roster tags, a few more moves, conclude, disconnect.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/transcript_support.h"
#include "epdkit/epd_moves.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_san.h"

namespace {

struct Referee {
  std::string folder;
  size_t read = 0;  // lines of ref.pc0 taken so far

  // The program's next line in ref.pc0, waiting for it.
  std::string Next() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < give_up) {
      std::ifstream file(folder + "/ref.pc0");
      std::vector<std::string> lines;
      for (std::string line; std::getline(file, line);) lines.push_back(line);
      if (lines.size() > read) return lines[read++];
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
  void Send(const std::string& line) {
    std::ofstream file(folder + "/ref.pc1", std::ios::app);
    file << line << "\n";
  }
};

std::string Fields(const EPDPosition& pos) { return EPDEncodeFields(pos); }

TEST(RefereeMode, PlaysAGameForTheReferee) {
  Referee referee{FreshFolder()};
  Child program = StartProgram(referee.folder);
  ASSERT_GT(program.pid, 0);
  // A game of its own first: it must be there again after the referee's game.
  ASSERT_TRUE(Send(program, "xboard\nforce\nsd 2\ne2e4\nepdstpv Event Home\nepdcomm ref\n"));

  EPDPosition pos;
  EPDSetInitial(pos);
  EXPECT_EQ(referee.Next(), Fields(pos) + " refreq sign_on;");
  referee.Send(Fields(pos) + " refcom reset;");
  // White to move: the program searches and answers with its move.
  referee.Send(Fields(pos) + " refcom respond;");
  const std::string reply = referee.Next();
  EPDRecord record;
  ASSERT_TRUE(EPDDecode(reply.c_str(), record)) << reply;
  EXPECT_EQ(Fields(record.position), Fields(pos));
  const EPDOperation* refreq = EPDFindOperation(record, "refreq");
  ASSERT_NE(refreq, nullptr);
  EXPECT_EQ(refreq->operands[0].text, "reply");
  const EPDOperation* sm = EPDFindOperation(record, "sm");
  ASSERT_NE(sm, nullptr);
  std::vector<std::string> moves;
  EPDMove move;
  ASSERT_TRUE(EPDDecodeSan(pos, sm->operands[0].text.c_str(), move)) << reply;
  moves.push_back(sm->operands[0].text);
  EPDExecute(pos, move);
  // Black's move executed, then two more replies with Black's moves supplied.
  for (int turn = 0; turn < 3; turn++) {
    EPDMoveList list;
    EPDGenerateLegal(pos, list);
    const std::string black = EPDEncodeSan(pos, list.moves[0]);
    moves.push_back(black);
    EPDExecute(pos, list.moves[0]);
    if (turn == 0) {
      referee.Send(Fields(pos) + " refcom execute; sm " + black + ";");
      referee.Send(Fields(pos) +
                   " refcom inform; ptp White \"Marlix\" Black \"Referee\" Result \"0-1\" Nonsense \"x\";");
      referee.Send(Fields(pos) + " refcom respond;");
    } else {
      referee.Send(Fields(pos) + " refcom respond; sm " + black + ";");
    }
    const std::string answer = referee.Next();
    ASSERT_TRUE(EPDDecode(answer.c_str(), record)) << answer;
    EXPECT_EQ(Fields(record.position), Fields(pos)) << answer;
    sm = EPDFindOperation(record, "sm");
    ASSERT_NE(sm, nullptr) << answer;
    ASSERT_TRUE(EPDDecodeSan(pos, sm->operands[0].text.c_str(), move)) << answer;
    moves.push_back(sm->operands[0].text);
    EPDExecute(pos, move);
  }
  referee.Send(Fields(pos) + " refcom conclude;");
  referee.Send(Fields(pos) + " refcom disconnect;");
  ASSERT_TRUE(WaitFor(program, "Tandor slave mode end", 60));
  // The program's own game and tags are back.
  ASSERT_TRUE(Send(program, "epddtpv Event\nepddpgn\nquit\n"));
  Finish(program);
  EXPECT_NE(program.seen.find("Tandor slave mode begin"), std::string::npos);
  EXPECT_NE(program.seen.find("[Event \"Home\"]"), std::string::npos) << program.seen;
  EXPECT_NE(program.seen.find("\n1. e4 *\n"), std::string::npos) << program.seen;
  // The referee's game in PGN, named by the program's process number.
  std::string pgn;
  for (const auto& entry : std::filesystem::directory_iterator(referee.folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 10 && name[0] == 'c' && name.ends_with(".pgn"))
      pgn = ReadWholeFile(entry.path().string());
    EXPECT_FALSE(name.ends_with(".pml")) << name << " should be gone";
  }
  EXPECT_NE(pgn.find("[White \"Marlix\"]\n[Black \"Referee\"]\n[Result \"0-1\"]"), std::string::npos) << pgn;
  std::string movetext = "1. " + moves[0] + " " + moves[1] + " 2. " + moves[2] + " " + moves[3] + " 3. " +
                         moves[4] + " " + moves[5] + " 4. " + moves[6] + " 0-1";
  EXPECT_NE(pgn.find(movetext), std::string::npos) << pgn << "\nwanted " << movetext;
  std::filesystem::remove_all(referee.folder);
}

TEST(RefereeMode, AnIllegalRefereeMoveEndsTheMode) {
  Referee referee{FreshFolder()};
  Child program = StartProgram(referee.folder);
  ASSERT_GT(program.pid, 0);
  ASSERT_TRUE(Send(program, "xboard\nepdcomm ref\n"));
  EPDPosition pos;
  EPDSetInitial(pos);
  EXPECT_EQ(referee.Next(), Fields(pos) + " refreq sign_on;");
  referee.Send(Fields(pos) + " refcom reset;");
  referee.Send(Fields(pos) + " refcom execute; sm Ke2;");
  ASSERT_TRUE(WaitFor(program, "Tandor slave mode end", 60));
  ASSERT_TRUE(Send(program, "quit\n"));
  Finish(program);
  EXPECT_NE(program.seen.find("Referee move Ke2 is not a legal move here; referee mode ends."),
            std::string::npos)
      << program.seen;
  EXPECT_NE(program.seen.find("EG fault: a problem occurred during epdcomm processing"), std::string::npos);
  std::filesystem::remove_all(referee.folder);
}

}  // namespace
