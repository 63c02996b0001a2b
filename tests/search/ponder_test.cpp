#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/repetition.h"
#include "driver/globals.h"
#include "driver/ponder.h"
#include "eval/phase.h"
#include "search_fixture.h"

namespace {

// Pondering searches until input arrives: here the input is a pipe nobody
// writes to, and a fixed depth ends each search.
class PonderTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    ASSERT_EQ(pipe(pipe_), 0);
    saved_source_ = command_source;
    command_source = fdopen(pipe_[0], "r");
    fixed_depth = 1;
    expected_reply = 0;
    predicted_move_made = 0;
    ponder_completed = 0;
    saved_clocks_[0] = own_clock;
    saved_clocks_[1] = moves_to_control;
    saved_clocks_[2] = sudden_death_mode;
  }
  void TearDown() override {
    std::fclose(command_source);
    close(pipe_[1]);
    command_source = saved_source_;
    expected_reply = 0;
    own_clock = saved_clocks_[0];
    moves_to_control = saved_clocks_[1];
    sudden_death_mode = saved_clocks_[2];
    ClearRepetitionLists(BoardState);
    SearchTest::TearDown();
  }
  // Sets up the position with black to move and the given fifty-move count.
  static void Black(const std::string& fen, int fifty) {
    Load(fen);
    ply_state[0].fifty_count = static_cast<uint8_t>(fifty);
    ClearRepetitionLists(BoardState);
    AppendRepetition(BoardState, 0, BoardState.hash_key);
  }

  int pipe_[2] = {-1, -1};
  FILE* saved_source_ = nullptr;
  int saved_clocks_[3] = {};
};

constexpr const char* kRooks = "4k3/r7/8/8/8/8/7R/4K3 b";

TEST_F(PonderTest, ExpectedReplyIsPonderedAndTheBoardRestored) {
  Black(kRooks, 0);
  const uint64_t key = BoardState.hash_key;
  expected_reply = ParseMove("Ra1+", 0, 1);
  ASSERT_NE(expected_reply, 0u);
  EXPECT_EQ(RunPonder(0), 0);
  EXPECT_EQ(ponder_completed, 1);
  EXPECT_STREQ(ponder_san, "Ra1+");
  EXPECT_EQ(BoardState.hash_key, key);
  EXPECT_EQ(repetition_fill[0], 1);
  EXPECT_EQ(repetition_fill[1], 0);
  // The opponent's legal moves were kept for matching typed input.
  EXPECT_EQ(ParseMoveInList("Ra1", 0, 1, ponder_moves, ponder_move_count), expected_reply);
}

TEST_F(PonderTest, NoReplyAndTooLittleTimeForAPuzzleMeansNoPondering) {
  Black(kRooks, 0);
  sudden_death_mode = 0;
  moves_to_control = 30;
  own_clock = 100;  // 100 / 33 / 30 = 0 hundredths for the puzzle
  EXPECT_EQ(RunPonder(0), 0);
  EXPECT_EQ(ponder_completed, 0);
  EXPECT_EQ(expected_reply, 0u);
  EXPECT_STREQ(ponder_san, "none");
}

TEST_F(PonderTest, StoredScoresAreDroppedWhenTheReplyReachesNinetyOrNinetyOne) {
  const struct {
    int fifty_before;
    bool dropped;
  } cases[] = {{88, false}, {89, true}, {90, true}, {91, false}};
  for (const auto& c : cases) {
    Black(kRooks, c.fifty_before);
    // Let the evaluation see the side and phase the ponder search will have, so
    // that only the fifty-move rule can clear the table.
    SetupEvaluation(BoardState, 1, full_move_number);
    WipeHashTables();
    // A score for the position before the reply, which the ponder search cannot reach.
    TransStore(BoardState.hash_key, 1, 10 * PLY, 0, 123, 0, 0);
    expected_reply = ParseMove("Rb7", 0, 1);
    RunPonder(0);
    int alpha = -1000;
    Move stored = 0;
    const int probe = TransProbe(BoardState.hash_key, 1, PLY, 0, &alpha, 1000, &stored);
    EXPECT_EQ(probe == PROBE_EXACT, !c.dropped) << "fifty count " << c.fifty_before + 1;
  }
}

TEST_F(PonderTest, ThirdRepetitionIsAnnouncedAndStillPondered) {
  Black(kRooks, 10);
  expected_reply = ParseMove("Rb7", 0, 1);
  // The position after the reply, white to move, occurred twice before.
  DoMove(BoardState, 0, expected_reply, 0);
  const uint64_t repeated = BoardState.hash_key;
  UndoMove(BoardState, 0, expected_reply, 0);
  AppendRepetition(BoardState, 1, repeated);
  AppendRepetition(BoardState, 1, repeated);
  testing::internal::CaptureStdout();
  RunPonder(0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("game is a draw by repetition\n"), std::string::npos) << out;
  EXPECT_EQ(ponder_completed, 1);
  EXPECT_EQ(repetition_fill[1], 2);
}

}  // namespace
