// Passed pawns, connected passers, king-and-pawn endings and pawn races.
#include <gtest/gtest.h>

#include "eval/eval_support.h"

namespace {

struct RaceCase {
  const char* name;
  const char* fen;  // the side to move of the text is the side to move of the race
  int value;
};

const RaceCase kRaceCases[] = {
    // The king on the sixth rank in front of its pawn, nearer to it than the defender.
    {"king_in_front_on_sixth", "4k3/8/4K3/4P3/8/8/8/8 w", 5800},
    {"king_in_front_on_sixth_btm", "4k3/8/4K3/4P3/8/8/8/8 b", 5800},
    // The opposition: with Black to move the ranks are two apart on one file.
    {"opposition_black_to_move", "8/4k3/8/4K3/4P3/8/8/8 b", 5800},
    // With White to move nothing is decided and the race finds no runner.
    {"opposition_white_to_move", "8/4k3/8/4K3/4P3/8/8/8 w", 0},
    // Rook's pawn: the king on the g-file nearer to h8 than the defender.
    {"h_pawn_king_on_g_file", "8/6K1/8/5k1P/8/8/8/8 w", 5800},
    {"h_pawn_king_on_f_file", "8/5K2/8/5k1P/8/8/8/8 w", 0},
    // Black's mirror: the king on b2 nearer to a1 than White's on d5.
    {"black_a_pawn", "8/8/8/3K4/p7/8/1k6/8 w", -5800},
    // A runner one move from queening against a king outside its square.
    {"runner_outside_square", "8/P1k5/8/8/8/8/4K3/8 w", 5900},
    {"runner_caught", "8/Pk6/8/8/8/8/4K3/8 w", 0},
};

class PawnRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(PawnRace, Value) {
  const RaceCase& c = GetParam();
  PrepareEvaluation(c.fen, WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(EvaluatePawnRace(BoardState, Eval(), side_to_move), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, PawnRace, ::testing::ValuesIn(kRaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PawnRaceTerms, BothQueenTheFirstQueenChecks) {
  // White a5 and Black h4, each three moves from queening, White to move: t = m = 3.
  // White's new queen on a8 sees the black king on e8 along the empty rank.
  PrepareEvaluation("4k3/8/8/P7/7p/8/8/K7 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(EvaluatePawnRace(BoardState, Eval(), WHITE), 5800 + 300);
  // The black king off the eighth rank still loses when the queen on a8 covers h1
  // along the open long diagonal.
  PrepareEvaluation("8/8/4k3/P7/7p/8/8/K7 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(EvaluatePawnRace(BoardState, Eval(), WHITE), 5800 + 300);
  // Black's pawn on g4 queens on g1, off that diagonal: neither test holds and no
  // pawn is defended, so the race is even.
  PrepareEvaluation("8/8/4k3/P7/6p1/8/8/K7 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(EvaluatePawnRace(BoardState, Eval(), WHITE), 0);
}

TEST(Passers, AdvanceAndConnectedPassers) {
  // f6 and g6 against a queen (9 units): 5 ranks x 60 each, 1000 for the pair.
  PrepareEvaluation("q7/8/5PP1/8/8/8/8/K6k w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(EvaluatePassers(BoardState, Eval()), 2 * 5 * 60 + 1000);
  // Against a bishop, with the black king outside both squares: 2 x 5 x 90 + 5000.
  PrepareEvaluation("b7/8/5PP1/8/8/8/8/K6k w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(EvaluatePassers(BoardState, Eval()), 2 * 5 * 90 + 5000);
  // The king inside both squares saves the 3000.
  PrepareEvaluation("b5k1/8/5PP1/8/8/8/8/K7 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(EvaluatePassers(BoardState, Eval()), 2 * 5 * 90 + 2000);
}

TEST(Passers, KingSupportAndBlockade) {
  // Black d3 with its king on e3 beside it and a white knight on d2 in front.
  // d3 is rank 2, five ranks up from Black's side, against a knight (2 units,
  // scale 90): -5 x 90; king support on its sixth rank (index 5): -600;
  // blockade: +480 / 2.
  PrepareEvaluation("8/8/8/8/8/3pk3/3N4/K7 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(EvaluatePassers(BoardState, Eval()), -5 * 90 - 600 + 240);
}

}  // namespace
