// The draw value with its contempt, and the search and game repetition rules.
#include <gtest/gtest.h>

#include "../board/test_support.h"
#include "../eval/eval_support.h"
#include "board/make_move.h"
#include "board/repetition.h"
#include "driver/globals.h"
#include "eval/phase.h"
#include "search/draw.h"

namespace {

struct DrawCase {
  const char* name;
  int fixed, score, opening, middle, increment, tournament, clock;
  int value;
};

const DrawCase kDrawCases[] = {
    {"fixed", 1, 40, 1, 0, 0, 0, 100, 40},
    {"opening", 0, 0, 1, 0, 0, 0, 90000, -666},
    {"middle_game", 0, 0, 0, 1, 0, 0, 90000, -333},
    {"ending", 0, 0, 0, 0, 0, 0, 90000, 0},
    {"opponent_under_a_minute", 0, 0, 0, 1, 0, 0, 4500, -500},
    {"opponent_under_thirty_seconds", 0, 100, 0, 1, 0, 0, 2999, -900},
    {"increment_ignores_the_clock", 0, 0, 0, 1, 300, 0, 4500, -333},
    {"tournament_ignores_the_clock", 0, 0, 0, 1, 0, 1, 100, -333},
};

class DrawValues : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawValues, Contempt) {
  const DrawCase& c = GetParam();
  SaveEvaluationGlobals();
  fixed_draw_score = c.fixed;
  draw_score = c.score;
  phase_opening = c.opening;
  phase_middle = c.middle;
  phase_end = !c.opening && !c.middle;
  clock_increment = c.increment;
  tournament_mode = c.tournament;
  opponent_clock = c.clock;
  EXPECT_EQ(DrawValue(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawValues, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr Move kWhiteOut = MakeMove(G1, F3, KNIGHT);
constexpr Move kBlackOut = MakeMove(G8, F6, KNIGHT);
constexpr Move kWhiteBack = MakeMove(F3, G1, KNIGHT);
constexpr Move kBlackBack = MakeMove(F6, G8, KNIGHT);

void PlayGame(std::initializer_list<Move> moves) {
  for (Move m : moves) {
    PlayGameMove(BoardState, m, side_to_move);
    side_to_move = !side_to_move;
  }
}

TEST(Repetition, GameNeedsThreeOccurrences) {
  SetPosition(kStartFen);
  PlayGame({kWhiteOut, kBlackOut, kWhiteBack, kBlackBack});
  EXPECT_EQ(IsGameRepetition(BoardState, side_to_move), 0);  // the start position twice
  PlayGame({kWhiteOut, kBlackOut, kWhiteBack, kBlackBack});
  EXPECT_EQ(IsGameRepetition(BoardState, side_to_move), 1);  // and a third time
}

TEST(Repetition, FiftyMoveRuleInTheGame) {
  SetPosition(kStartFen);
  ply_state[0].fifty_count = 99;
  EXPECT_EQ(IsGameRepetition(BoardState, side_to_move), 0);
  ply_state[0].fifty_count = 100;
  EXPECT_EQ(IsGameRepetition(BoardState, side_to_move), 2);
}

TEST(Repetition, SearchFindsTheSecondOccurrence) {
  SetPosition(kStartFen);
  PlayGame({kWhiteOut, kBlackOut, kWhiteBack});
  // Root: Black to move after Ng1. The search plays ...Ng8: the start position,
  // which the game already had with White to move.
  ply_state[1] = ply_state[0];
  EXPECT_EQ(IsRepetition(BoardState, 0, 1), 1);  // stored; the caller never tests the root
  DoMove(BoardState, 1, kBlackBack, 0);
  EXPECT_EQ(IsRepetition(BoardState, 1, 2), 1);  // the start position, White to move
  UndoMove(BoardState, 1, kBlackBack, 0);
  // The game lists were not moved by the search.
  EXPECT_EQ(repetition_fill[0], 2);
  EXPECT_EQ(repetition_fill[1], 2);
}

TEST(Repetition, NeverAcrossAnIrreversibleMove) {
  SetPosition("4k3/8/8/8/8/8/4P3/4K3 w");
  const uint64_t key = BoardState.hash_key;
  // The list holds this very position; the fifty-move count says it lies before
  // the last capture or pawn move, so it is not looked at.
  repetition_keys[1][1] = key;
  repetition_fill[1] = 2;
  ply_state[2] = ply_state[0];
  ply_state[2].fifty_count = 1;
  EXPECT_EQ(IsRepetition(BoardState, 1, 2), 0);
  ply_state[2].fifty_count = 2;
  EXPECT_EQ(IsRepetition(BoardState, 1, 2), 1);
  // A count larger than the list (a set-up position) never reads before its start.
  repetition_fill[1] = 0;
  ply_state[2].fifty_count = 90;
  EXPECT_EQ(IsRepetition(BoardState, 1, 2), 0);
}

TEST(Repetition, BareMinors) {
  SetPosition("4k3/8/8/8/8/8/8/1NN1K3 w");
  EXPECT_EQ(BareMinors(BoardState), 1);  // two knights are 4 units
  SetPosition("4kb2/8/8/8/8/8/8/4K1N1 w");
  EXPECT_EQ(BareMinors(BoardState), 1);
  SetPosition("4k3/8/8/8/8/8/8/1NB1K3 w");
  EXPECT_EQ(BareMinors(BoardState), 0);  // bishop and knight are 5
  SetPosition("4k3/8/8/8/8/8/P7/4K3 w");
  EXPECT_EQ(BareMinors(BoardState), 0);
}

}  // namespace
