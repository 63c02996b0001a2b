// King danger, king placement, development, drawn material and pawnless endings.
#include <gtest/gtest.h>

#include "eval/eval_support.h"
#include "eval/square_tables.h"

namespace {

int WhiteDanger(const char* fen) {
  PrepareEvaluation(fen, WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  int w = 0, b = 0;
  KingSafety(BoardState, Eval(), &w, &b);
  return w;
}

TEST(KingSafety, FianchettoAndLodgedEnemies) {
  // g1 base 0; cover f2/g3/h2 costs 2 (g3 is one rank up); the fianchetto bishop -5.
  EXPECT_EQ(WhiteDanger("3qk3/5ppp/8/8/8/6P1/5PBP/6K1 w"), 0 + 2 - 5);
  // Without Black's h-pawn the h-file is half open for White: 5 more.
  EXPECT_EQ(WhiteDanger("3qk3/5pp1/8/8/8/6P1/5PBP/6K1 w"), 0 + 7 - 5);
  // h2 gone and a black pawn on h3 with a black queen on the board: the h-file
  // cover costs 5 and the lodged pawn 10.
  EXPECT_EQ(WhiteDanger("3qk3/5pp1/8/8/8/6Pp/5PB1/6K1 w"), 0 + 7 - 5 + 10);
  // The same pawn without a black queen adds nothing.
  EXPECT_EQ(WhiteDanger("4k3/5pp1/8/8/8/6Pp/5PB1/6K1 w"), 0 + 7 - 5);
  // A pawn still on g2: no fianchetto test at all.
  EXPECT_EQ(WhiteDanger("3qk3/5ppp/8/8/8/6P1/5PPP/6KB w"), 0 + 0);
}

TEST(KingSafety, OpenCentreFiles) {
  // e1 base 6; king-side cover g2/h2 with the f-file empty: 3 + 2; d, e, f open: 15.
  EXPECT_EQ(WhiteDanger("4k3/ppp3pp/8/8/8/8/PPP3PP/4K3 w"), 6 + 5 + 15);
}

TEST(KingPlacement, BackRankAndShutInRook) {
  // Both sides at full strength (no centralisation). White Kg1 with f2 g2 h2 has no
  // flight square (-50) and its rook on h1 is shut in (-300); Black is the mirror.
  PrepareEvaluation("rnbq1rk1/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 w", WHITE);
  EXPECT_EQ(KingPlacement(BoardState), 0);
  PrepareEvaluation("rnbq1r1k/pppppp1p/8/8/8/8/PPPPPPPP/1NBQ1RKR w", WHITE);
  // White: g1 king, f2 g2 h2 all pawns (-50), rook h1 (-300). Black: h8, g7 missing.
  EXPECT_EQ(KingPlacement(BoardState), -350);
  // With the opponent's pieces thin, the king is centralised by table.
  PrepareEvaluation("4k3/8/8/8/3K4/8/8/8 w", WHITE);
  EXPECT_EQ(KingPlacement(BoardState), king_end_square_w[D4] - king_end_square_b[E8]);
}

// The development term of the position at ply 2 after the root at ply 1.
int Development(const char* fen, int root, int white_root, int white_now, int black_root, int black_now) {
  PrepareEvaluation(fen, root, 1);
  EvaluatePawnStructure(BoardState, Eval());
  ply_state[1].white_castle_rights = static_cast<int8_t>(white_root);
  ply_state[1].black_castle_rights = static_cast<int8_t>(black_root);
  ply_state[2] = ply_state[1];
  ply_state[2].white_castle_rights = static_cast<int8_t>(white_now);
  ply_state[2].black_castle_rights = static_cast<int8_t>(black_now);
  return DevelopmentScore(BoardState, Eval(), 2);
}

TEST(Development, LostCastlingDependsOnTheProgramsSide) {
  const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";
  EXPECT_EQ(Development(start, WHITE, 3, 0, 0, 0), -800);
  EXPECT_EQ(Development(start, BLACK, 3, 0, 0, 0), -400);
  // Still able to castle: only the 150 for not having done it.
  EXPECT_EQ(Development(start, WHITE, 3, 3, 0, 0), -150);
}

TEST(Development, CastledKingsOnTheCentreFiles) {
  // Both sides have pawns on the king side only: queen-side cover 25, king side 0.
  const char* fen = "4k3/5ppp/8/8/8/8/5PPP/4K3 w";
  // White castled and standing on e1: no comparison. Black castled on e8: counted
  // as queen side, (0 - (-25 x 15)) x 2 for a White root.
  EXPECT_EQ(Development(fen, WHITE, 3, -4, 3, -4), 25 * 15 * 2);
  // A black king on f8 counts as king side: nothing to compare against.
  EXPECT_EQ(Development("5k2/5ppp/8/8/8/8/5PPP/4K3 w", WHITE, 3, -4, 3, -4), 0);
}

TEST(Development, BlockedCentrePawn) {
  // Root White: d4 and c2 with a knight on c3 and no pawn on e4 (-50); e2 has a man
  // on e3 (-150).
  const char* fen = "4k3/8/8/8/3P4/2N1B3/2P1P3/4K3 w";
  EXPECT_EQ(Development(fen, WHITE, 0, 0, 0, 0), -200);
  // The same for a Black root looks at Black's pawns only: none blocked here.
  EXPECT_EQ(Development(fen, BLACK, 0, 0, 0, 0), 0);
}

struct MaterialCase {
  const char* name;
  const char* fen;
  int drawn;
};

const MaterialCase kMaterialCases[] = {
    {"bare_kings", "4k3/8/8/8/8/8/8/4K3 w", 1},
    {"minor_each", "4k3/8/8/8/8/3n4/8/3BK3 w", 1},
    // Light bishop and h-pawn with the king in front: the wrong bishop draws.
    {"wrong_bishop", "7k/8/8/7P/8/8/8/3BK3 w", 1},
    {"right_bishop", "7k/8/8/7P/8/8/8/2B1K3 w", 0},
    {"rook_pawns_both_sides", "k7/8/8/P6P/8/8/8/4K3 w", 0},
    {"a_pawn_king_in_front", "k7/8/8/P7/8/8/8/4K3 w", 1},
    {"a_pawn_king_away", "8/8/8/P7/8/8/8/4K2k w", 0},
    // Black's mirror: dark bishop and a-pawn is the right one for Black.
    {"black_right_bishop", "4k3/8/8/8/p7/8/8/K3b3 w", 0},
    {"black_wrong_bishop", "4k3/8/8/8/p7/8/8/K2b4 w", 1},
    // Thin material: the side without pawns cannot win.
    {"white_cannot_win", "4k3/p7/8/8/8/8/8/3BK3 w", -1},
    {"black_cannot_win", "4k3/8/3b4/8/8/8/P7/4K3 w", -2},
    {"both_have_pawns", "4k3/p7/8/8/8/8/P7/4K3 w", 0},
};

class DrawnMaterial : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(DrawnMaterial, Verdict) {
  PrepareEvaluation(GetParam().fen, WHITE);
  EXPECT_EQ(DrawnMaterialTest(BoardState), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawnMaterial, ::testing::ValuesIn(kMaterialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pawnless, MateDriveAndBishopKnightCorner) {
  // Rook against knight: a lead of exactly 3 units drives the black king (on b7).
  PrepareEvaluation("8/1k6/8/8/8/3n4/8/R3K3 w", WHITE);
  EXPECT_EQ(EvaluatePawnless(BoardState), mate_drive[B7]);
  EXPECT_EQ(mate_drive[B7], 1600);
  // Rook against bishop: 2 units, nothing.
  PrepareEvaluation("8/1k6/8/8/8/3b4/8/R3K3 w", WHITE);
  EXPECT_EQ(EvaluatePawnless(BoardState), 0);
  // Bishop and knight: the table of the bishop's colour for the defending king.
  PrepareEvaluation("k7/8/8/8/8/8/8/2B1KN2 w", WHITE);  // dark bishop, king on a8
  EXPECT_EQ(EvaluatePawnless(BoardState), -2000);
  PrepareEvaluation("k7/8/8/8/8/8/8/3BKN2 w", WHITE);  // light bishop
  EXPECT_EQ(EvaluatePawnless(BoardState), 2000);
  // Black's bishop and knight against the white king on h1 (a light corner).
  PrepareEvaluation("3bk1n1/8/8/8/8/8/8/7K w", WHITE);  // d8 is dark
  EXPECT_EQ(EvaluatePawnless(BoardState), -kbn_dark[H1]);
  EXPECT_EQ(EvaluatePawnless(BoardState), 2000);
  // Black rook and queen against a white knight: drive the white king.
  PrepareEvaluation("3qk2r/8/8/8/8/8/8/N6K w", WHITE);
  EXPECT_EQ(EvaluatePawnless(BoardState), -mate_drive[H1]);
}

}  // namespace

namespace {

TEST(KingSafety, PawnlessBoardHasNoCoverLeftFromEarlierPositions) {
  // First a structure with perfect covers, then a pawnless middle game: its king
  // danger must come from empty covers (25 a wing), not from the earlier pawns.
  PrepareEvaluation("4k3/ppp5/8/8/8/8/PPP5/4K3 w", WHITE);
  EvaluatePosition(BoardState, Eval(), 1, WHITE, -99999, 99999);
  PrepareEvaluation("rn1qk2r/8/8/8/8/8/8/RN1QK2R w", WHITE);
  EvaluatePosition(BoardState, Eval(), 1, WHITE, -99999, 99999);
  EXPECT_EQ(Eval().pawn_result.white_kingside_shelter, 25);
  EXPECT_EQ(Eval().pawn_result.black_queenside_shelter, 25);
  // e1: base 6, king-side cover 25, three open centre files 15.
  EXPECT_EQ(Eval().king_danger_w, 6 + 25 + 15);
}

}  // namespace
