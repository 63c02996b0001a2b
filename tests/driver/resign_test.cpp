#include "driver/resign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../board/test_support.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/repetition.h"
#include "book/book.h"
#include "driver/globals.h"
#include "eval/phase.h"
#include "platform/output.h"
#include "search/draw.h"

namespace {

struct ResignFixture : testing::Test {
  void SetUp() override {
    SetPosition("4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w");
    resign_threshold = 5;
    resign_moves = 5;
    draw_moves = 10;
    resign_streak = 0;
    draw_streak = 0;
    xboard_mode = 0;
    ics_mode = 0;
    clock_increment = 0;
    opponent_clock = 180000;
    moves_since_book = 10;
    fixed_draw_score = 1;  // the draw value is draw_score exactly
    draw_score = 0;
    verbose_level = 9;
    // The learning the announcements start is tested with the learning.
    learning_mode = 0;
  }
  void TearDown() override {
    fixed_draw_score = 0;
    learning_mode = LEARN_BOOK | LEARN_POSITION;
  }

  // Feeds the values one program move each and returns what was announced after each.
  std::vector<std::string> Feed(const std::vector<int>& values) {
    std::vector<std::string> out;
    for (int v : values) {
      testing::internal::CaptureStdout();
      ConsiderResignOrDraw(v, 1);
      out.push_back(testing::internal::GetCapturedStdout());
    }
    return out;
  }
};

TEST_F(ResignFixture, ResignsAfterFiveLosingSearchesInARow) {
  const std::string r = "\nMarlix resigns.\n\n";
  EXPECT_EQ(Feed({-5001, -6000, -7000, -8000, -9000}), (std::vector<std::string>{"", "", "", "", r}));
  resign_streak = 0;
  // -4.999 restarts the run; the mover keeps resigning while the score stays low.
  EXPECT_EQ(Feed({-6000, -6000, -4999, -6000, -6000, -6000, -6000, -6000, -6000}),
            (std::vector<std::string>{"", "", "", "", "", "", "", r, r}));
  // The run is kept in a signed byte: past 127 moves it still resigns.
  for (const std::string& s : Feed(std::vector<int>(200, -9000))) ASSERT_EQ(s, r);
}

TEST_F(ResignFixture, MateScoresCountAndTheClockGuards) {
  resign_threshold = 100;  // material alone never triggers it
  EXPECT_EQ(Feed({-262130, -262130, -262130, -262130, -262130}).back(), "\nMarlix resigns.\n\n");
  resign_streak = 0;
  opponent_clock = 2999;  // short on time, no increment: no resigning
  EXPECT_EQ(Feed({-262130, -262130, -262130, -262130, -262130, -262130}).back(), "");
  clock_increment = 3;
  EXPECT_EQ(Feed({-262130, -262130, -262130, -262130, -262130}).back(), "\nMarlix resigns.\n\n");
}

TEST_F(ResignFixture, NeverResignsWithThresholdZeroButOffersDraws) {
  resign_threshold = 0;
  std::vector<int> values(12, -9000);
  for (const std::string& s : Feed(values)) EXPECT_EQ(s, "");
  // Ten searches in a row at the draw value offer a draw, once, then the run restarts.
  std::vector<int> draws(20, 0);
  const std::vector<std::string> out = Feed(draws);
  for (int i = 0; i < 20; i++) EXPECT_EQ(out[i], (i == 9 || i == 19) ? "\nMarlix offers a draw.\n\n" : "") << i;
}

TEST_F(ResignFixture, InterfaceFormsAndRuleDraws) {
  ply_state[0].fifty_count = 100;
  EXPECT_EQ(Feed({1234}), (std::vector<std::string>{"\nMarlix offers a draw.\n\n"}));
  xboard_mode = 1;
  EXPECT_EQ(Feed({1234}), (std::vector<std::string>{"\ndraw\n"}));
  xboard_mode = 0;
  ics_mode = 1;
  EXPECT_EQ(Feed({1234}), (std::vector<std::string>{"\n*draw\n"}));
  ics_mode = 0;
  ply_state[0].fifty_count = 0;
}

// As the main loop calls it: the program (White) has just made its move, so the
// new position sits in Black's repetition list and White is still side_to_move.
TEST_F(ResignFixture, ThirdOccurrenceAfterTheProgramsMoveOffersADraw) {
  SetPosition("4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w");
  const char* moves[] = {"Kd1", "Kd8", "Ke1", "Ke8", "Kd1", "Kd8", "Ke1", "Ke8", "Kd1"};
  std::vector<std::string> offers;
  for (int i = 0; i < 9; i++) {
    const int mover = i % 2 == 0;
    PlayGameMove(BoardState, ParseMove(moves[i], mover, 1), mover);
    side_to_move = mover;
    if (mover) offers.push_back(Feed({1234}).back());
    side_to_move = !mover;
  }
  const std::string offer = "\nMarlix offers a draw.\n\n";
  // Kd1 stands for the first, second and third time.
  EXPECT_EQ(offers, (std::vector<std::string>{"", "", "", "", offer}));
}

TEST_F(ResignFixture, DeadDrawNeedsNoPawnsAndEvenOrThinMaterial) {
  struct Case {
    const char* fen;
    bool offer;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2r w", true},    // rook against rook
      {"4k3/8/8/8/8/8/8/N3K2b w", true},    // both at most 4
      {"4k3/8/8/8/8/8/8/R3K2b w", false},   // unequal, one side above 4
      {"4k3/7p/8/8/8/8/8/R3K2r w", false},  // a pawn on the board
  };
  for (const Case& c : cases) {
    SetPosition(c.fen);
    moves_since_book = 0;
    EXPECT_EQ(Feed({0}).back(), c.offer ? "\nMarlix offers a draw.\n\n" : "") << c.fen;
  }
}

}  // namespace
