// The endings whose network value is scaled toward the draw, and the ones that
// keep it; and two knights against pawns, which the draw rules leave alone.
#include <gtest/gtest.h>

#include <string>

#include "eval/endgame_scale.h"
#include "eval/network_eval.h"
#include "eval_support.h"
#include "search/worker.h"

namespace {

struct ScaleCase {
  const char* name;
  const char* fen;
  Side stronger;
  int scale;
};

const ScaleCase kScaleCases[] = {
    {"rook_and_knight_against_rook", "8/8/4k3/1N6/3R4/2K5/7r/8 w", WHITE, 4},
    {"rook_and_bishop_against_rook_black", "8/8/4k3/8/3b4/2K5/3r4/7R w", BLACK, 4},
    {"rook_against_knight", "8/8/8/3nk3/8/8/8/R3K3 w", WHITE, 1},
    {"two_bishops_against_knight_win", "8/8/8/3nk3/8/8/8/2B1KB2 w", WHITE, kScaleFull},
    {"queen_against_rook_wins", "8/3r4/8/3k4/8/8/2K4Q/8 w", WHITE, kScaleFull},
    {"a_pawn_for_the_stronger_side", "8/8/4k3/1N6/3R4/2K4P/7r/8 w", WHITE, kScaleFull},
    // Rook and pawn against rook: the defending king in front of the pawn holds.
    {"rook_pawn_king_in_front", "4k3/1R6/r7/4PK2/8/8/8/8 b", WHITE, 4},
    {"rook_pawn_king_in_front_black", "8/8/8/8/4pk2/R7/1r6/4K3 w", BLACK, 4},
    {"rook_pawn_king_cut_off", "1K6/1P1k4/8/8/8/8/r7/2R5 w", WHITE, kScaleFull},
    {"rook_pawn_king_behind", "8/8/4P3/8/4k3/1R6/r7/4K3 w", WHITE, kScaleFull},
};

class EndgameScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(EndgameScaling, Share) {
  PrepareEvaluation(GetParam().fen, WHITE);
  EXPECT_EQ(EndgameScale(BoardState, GetParam().stronger), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndgameScaling, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The network's value with the draw rules, for White to move.
int NetworkValue(const std::string& fen) {
  PrepareEvaluation(fen, WHITE);
  Worker& w = MainWorker();
  w.pos = BoardState;
  w.pos.ply_state[1] = w.pos.ply_state[0];
  w.network.Reset(nnue::CurrentNetwork(), w.pos, 1);
  return NetworkEvaluation(w.pos, w.eval, w.network, 1, WHITE);
}

TEST(NetworkDrawRules, TwoKnightsAgainstPawnsKeepTheirValue) {
  // A knight against a pawn cannot win: held to the draw at best.
  EXPECT_LE(NetworkValue("8/8/8/8/p7/N7/2K5/k7 w"), 0);
  // Two knights against a blockaded pawn win (Troitzky); against a bare king they cannot.
  EXPECT_GT(NetworkValue("8/8/8/8/p7/N7/2K5/k2N4 w"), 1000);
  EXPECT_EQ(NetworkValue("8/8/8/8/8/N7/2K5/k2N4 w"), 0);
}

}  // namespace
