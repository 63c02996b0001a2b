// The evaluation driver: drawn material, trades, piece terms, the lazy exits and
// the colour symmetry of the whole value.
#include <gtest/gtest.h>

#include <random>

#include "../board/test_support.h"
#include "eval/eval_support.h"
#include "eval/square_tables.h"

namespace {

constexpr int kWide = 99999;

int Full(int wtm) { return EvaluatePosition(BoardState, Eval(), 1, wtm, -kWide, kWide); }

TEST(Evaluate, DrawnMaterialEndsAtOnceWithTheDrawValue) {
  for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 w", "4k3/8/8/3n4/8/8/8/2B1K3 w"}) {
    PrepareEvaluation(fen, WHITE);
    draw_score = 123;
    const uint64_t before = Eval().nodes_evals;
    EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, WHITE, -kWide, kWide), 123);
    EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, BLACK, -kWide, kWide), -123);
    EXPECT_EQ(Eval().nodes_evals, before);
  }
  PrepareEvaluation("4k3/8/8/8/8/8/P7/4K3 w", WHITE);
  const uint64_t before = Eval().nodes_evals;
  Full(WHITE);
  EXPECT_EQ(Eval().nodes_evals, before + 1);
}

TEST(Evaluate, UnwinnableSideGetsTheDrawValue) {
  // White's bishop cannot win against a pawn: a score in White's favour becomes
  // the draw value seen from White (draw_score 0 here, contempt off).
  PrepareEvaluation("4k3/p7/8/8/8/8/8/3BK3 w", WHITE);
  ASSERT_EQ(DrawnMaterialTest(BoardState), -1);
  EXPECT_EQ(Full(WHITE), 0);
  draw_score = 77;
  EXPECT_EQ(Full(WHITE), 77);
  EXPECT_EQ(Full(BLACK), -77);
}

TEST(Evaluate, TradeTerm) {
  // A pawn up with 19 piece units each and 5 pawns against 4: (4 - 19 + 20) x 50.
  PrepareEvaluation("r2qk2r/pppp4/8/8/8/8/PPPPP3/R2QK2R w", WHITE);
  EXPECT_EQ(BoardState.material_evaluation, 1000);
  EXPECT_EQ(TradeScore(BoardState), 250);
  PrepareEvaluation("r2qk2r/ppppp3/8/8/8/8/PPPP4/R2QK2R w", WHITE);
  EXPECT_EQ(TradeScore(BoardState), -250);
  // Within a pawn of equality the term is off.
  PrepareEvaluation("r2qk2r/pppp4/8/8/8/8/PPPP4/R2QK2R w", WHITE);
  EXPECT_EQ(TradeScore(BoardState), 0);
  // So it is when the side behind keeps 20 units or more.
  PrepareEvaluation("r2qk1nr/pppp4/8/8/8/8/PPPPP3/R2QKN1R w", WHITE);
  EXPECT_EQ(BoardState.black_pieces, 21);
  EXPECT_EQ(TradeScore(BoardState), 0);
}

TEST(Evaluate, TrappedBishops) {
  struct Case {
    const char* fen;
    int value;
  } cases[] = {
      {"7k/B7/1p6/8/8/8/8/7K w", -1500},  // b6 shuts the bishop in
      {"7k/Bpp5/8/8/8/8/8/7K w", -1500},  // b7-b6 is safe: c7 covers b6
      {"7k/Bp6/8/8/8/8/8/7K w", 0},       // b7-b6 would lose the pawn to the bishop
      {"k7/7B/6p1/8/8/8/8/K7 w", -1500}, {"7k/8/8/8/8/1P6/b7/7K w", 1500},
      {"7k/8/8/8/8/8/bPP5/7K w", 1500},  {"7k/8/8/8/8/8/6Pb/K7 w", 0},
  };
  for (const Case& c : cases) {
    PrepareEvaluation(c.fen, WHITE);
    EXPECT_EQ(TrappedBishopScore(BoardState), c.value) << c.fen;
  }
}

TEST(Evaluate, KnightOutpost) {
  // e5 is an outpost (3 x 50) unless a black pawn can come to d6 or f6.
  PrepareEvaluation("4k3/8/8/4N3/8/8/8/4K3 w", WHITE);
  EXPECT_EQ(KnightScore(BoardState), 150 + 80);
  PrepareEvaluation("4k3/8/8/4N3/3P4/8/8/4K3 w", WHITE);
  EXPECT_EQ(KnightScore(BoardState), 150 + 50 + 80);
  // With d7 the knight gets the tropism bonus instead: distance 3 to e8.
  PrepareEvaluation("4k3/3p4/8/4N3/8/8/8/4K3 w", WHITE);
  EXPECT_EQ(KnightScore(BoardState), 6 * 12 + 80);
  // The white c7 value is -10, Black's c2 stays -100.
  PrepareEvaluation("7k/2N5/8/8/8/8/2n5/K7 w", WHITE);
  EXPECT_EQ(knight_square_w[C7], -10);
  EXPECT_EQ(knight_square_b[C2], -100);
  EXPECT_EQ(knight_square_b[C7], knight_square_w[C2]);
}

TEST(Evaluate, BishopQueenAndOutsidePasserTerms) {
  // The terms as one kind of function: the bishop term reads no cached structure.
  const auto bishops = [](const BoardStateRecord& b, const EvalState&) { return BishopScore(b); };
  struct Case {
    const char* fen;
    int (*term)(const BoardStateRecord&, const EvalState&);
    int danger_w, danger_b;  // king danger counts the queen term reads
    int value;
  } cases[] = {
      // c1: b2, a3 and d2-h6 are 7 squares (15 each), table -100, e8 too far.
      {"4k3/8/8/8/8/8/8/2B1K3 w", bishops, 0, 0, 105 - 100},
      // The first man met counts, whatever its colour: b2 yes, a3 no.
      {"4k3/8/8/8/8/8/1P6/2B1K3 w", bishops, 0, 0, 90 - 100},
      // Black's pair on c8 and f8: 7 squares each, table -100 each, and the pair.
      {"2b1kb2/8/8/8/8/8/8/4K3 w", bishops, 0, 0, -(105 - 100) * 2 - 100},
      // d7 beside the black king (tropism 16 x 10), a black pawn on the seventh and
      // the h7 rook on its rank line: 200. With Black's king in danger: 100 more.
      {"4k3/p2Q3R/8/8/8/8/8/4K3 b", QueenScore, 0, 8, 200 + 160},
      {"4k3/p2Q3R/8/8/8/8/8/4K3 b", QueenScore, 0, 9, 200 + 160 + 100},
      {"4k3/8/8/8/8/8/P2q3r/4K3 w", QueenScore, 9, 0, -(200 + 160 + 100)},
      // a4 passed far from the f/g pawns, no black pawn left of it: by Black's units.
      {"4k3/5pp1/8/8/P7/8/5PP1/4K3 w", OutsidePasserScore, 0, 0, 1000},
      {"r3k3/5pp1/8/8/P7/8/5PP1/4K3 w", OutsidePasserScore, 0, 0, 400},
      // h4 is outside on the right with pawns at least two files to its left.
      {"4k3/1pp5/8/8/7P/8/1PP5/4K3 w", OutsidePasserScore, 0, 0, 1000},
      // c4 has Black's a2 left of it; a2 is Black's outside passer.
      {"4k3/6pp/8/8/2P5/8/p5PP/4K3 w", OutsidePasserScore, 0, 0, -1000},
  };
  for (const Case& c : cases) {
    PrepareEvaluation(c.fen, WHITE);
    Full(WHITE);  // leaves Eval().pawn_result and Eval().all_pawns for this position
    Eval().king_danger_w = c.danger_w;
    Eval().king_danger_b = c.danger_b;
    EXPECT_EQ(c.term(BoardState, Eval()), c.value) << c.fen;
  }
}

TEST(Evaluate, RooksOnOpenFiles) {
  // Rooks a1 and a5 on the open a-file, a knight between: 100 each, no doubling.
  // a5 is -100 by table; both are 7 squares from the black king (no tropism).
  PrepareEvaluation("7k/8/8/R7/8/N7/8/R6K w", WHITE);
  Eval().pawn_result = PawnResult{};
  EXPECT_EQ(RookScore(BoardState, Eval()), 0 + 100 - 100 + 100);
  // Seeing each other along the file: 50 more each.
  PrepareEvaluation("7k/8/8/R7/8/8/8/R6K w", WHITE);
  Eval().pawn_result = PawnResult{};
  EXPECT_EQ(RookScore(BoardState, Eval()), 0 + 150 - 100 + 150);
}

TEST(Evaluate, RookOnTheSeventhAndBehindPassers) {
  // White d7: table 60, open d-file 100, tropism 4 x 16 (next to e8), the seventh
  // with black pawns there 200, and with Black under 14 units the king on the
  // eighth 200 more. Black a8 and h8 stand behind their passed a7 and h7: 50 each.
  PrepareEvaluation("r3k2r/p2R2pp/8/8/8/8/8/4K3 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(RookScore(BoardState, Eval()), (60 + 100 + 64 + 200 + 200) - (50 + 50));
  // With a white pawn on c6 defending the rook, 300 more; c6 is also passed, so
  // with Black thin and b7-g7 free of black men (g7 holds a pawn: no) nothing else.
  PrepareEvaluation("r3k2r/p2R2pp/2P5/8/8/8/8/4K3 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(RookScore(BoardState, Eval()), (60 + 100 + 64 + 200 + 300 + 200) - (50 + 50));
}

TEST(Evaluate, OppositeBishopsHalveTheScore) {
  // Components added up by hand from the term functions; the ending has no
  // development, king safety or passer terms here (no passed pawns).
  auto summed = [] {
    EvaluatePawnStructure(BoardState, Eval());
    Eval().all_pawns = BoardState.w_pawn | BoardState.b_pawn;
    return BoardState.material_evaluation + TradeScore(BoardState) + Eval().pawn_result.pawn_score +
           TrappedBishopScore(BoardState) + KingPlacement(BoardState) + KnightScore(BoardState) +
           BishopScore(BoardState) + RookScore(BoardState, Eval()) + QueenScore(BoardState, Eval());
  };
  PrepareEvaluation("4k3/p7/1p6/8/8/1P6/P7/2B1K1b1 w", WHITE);  // c1 dark, g1 dark
  const int same = summed();
  EXPECT_EQ(Full(WHITE), same);
  EXPECT_EQ(Eval().opposite_bishops, 0);
  PrepareEvaluation("4k3/p7/1p6/8/8/1P6/P7/2B1Kb2 w", WHITE);  // f1 light
  const int opposite = summed();
  EXPECT_EQ(Full(WHITE), opposite >> 1);
  EXPECT_EQ(Eval().opposite_bishops, 1);
  EXPECT_EQ(-5 >> 1, -3);
}

TEST(Evaluate, KingSafetyWeighsEachKingByTheAttackersUnits) {
  // White's king on e2 in the open against Black castled; Black is a knight short,
  // so a count weighed by the wrong side's units shows. No passers, no opening.
  PrepareEvaluation("r1bq1rk1/ppp2ppp/8/8/8/8/PP2KPPP/RNBQ1BNR w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  Eval().all_pawns = BoardState.w_pawn | BoardState.b_pawn;
  ASSERT_EQ(Eval().pawn_result.white_passed_files | Eval().pawn_result.black_passed_files, 0);
  int danger_w = 0, danger_b = 0;
  KingSafety(BoardState, Eval(), &danger_w, &danger_b);
  ASSERT_NE(danger_w, danger_b);
  Eval().king_danger_w = danger_w;  // the queen term reads them
  Eval().king_danger_b = danger_b;
  const int others = BoardState.material_evaluation + TradeScore(BoardState) + Eval().pawn_result.pawn_score +
                     TrappedBishopScore(BoardState) + KingPlacement(BoardState) + KnightScore(BoardState) +
                     BishopScore(BoardState) + RookScore(BoardState, Eval()) + QueenScore(BoardState, Eval());
  EXPECT_EQ(Full(WHITE),
            others - 2 * danger_w * BoardState.black_pieces + 2 * danger_b * BoardState.white_pieces);
}

// Material and pawns only: the score the first lazy exit looks at.
int ScoreBeforeLazyExits() {
  EvaluatePawnStructure(BoardState, Eval());
  return BoardState.material_evaluation + TradeScore(BoardState) + Eval().pawn_result.pawn_score;
}

TEST(LazyExits, ExactBoundsOutsideTheMargins) {
  // A queen up; no passers, no trapped bishops; Black has no pieces, so there is
  // no king safety, and no development outside the opening.
  const char* fen = "4k3/pppp4/8/8/8/8/PPPP4/3QK3 w";
  PrepareEvaluation(fen, WHITE);
  const int s = ScoreBeforeLazyExits();
  ASSERT_EQ(Eval().pawn_result.white_passed_files | Eval().pawn_result.black_passed_files, 0);
  const int full = Full(WHITE);

  // First exit: beyond both margins (1000 + 1000).
  Eval().max_king_swing = Eval().max_piece_swing = 1000;
  EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, WHITE, s - 3000, s - 2000), s - 2000);
  Eval().max_king_swing = Eval().max_piece_swing = 1000;
  EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, WHITE, s + 2000, s + 3000), s + 2000);
  Eval().max_king_swing = Eval().max_piece_swing = 1000;
  EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, BLACK, -s + 2000, -s + 3000), -s + 2000);
  // Second exit: beyond the piece margin only.
  Eval().max_king_swing = Eval().max_piece_swing = 1000;
  EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, WHITE, s - 2500, s - 1500), s - 1500);
  Eval().max_king_swing = Eval().max_piece_swing = 1000;
  EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, WHITE, s + 1500, s + 2500), s + 1500);
  // Inside the margins the full value comes back.
  Eval().max_king_swing = Eval().max_piece_swing = 1000;
  EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, WHITE, s - 900, s + 900), full);
  // Larger margins keep the exits shut.
  Eval().max_king_swing = Eval().max_piece_swing = 5000;
  EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, WHITE, s - 3000, s - 2000), full);
}

TEST(LazyExits, NoneWhenTheMaterialIsUnwinnable) {
  // White cannot win with the bishop: the window never cuts the evaluation short.
  PrepareEvaluation("4k3/p7/8/8/8/8/8/3BK3 w", WHITE);
  const int full = Full(WHITE);
  Eval().max_king_swing = Eval().max_piece_swing = 1000;
  EXPECT_EQ(EvaluatePosition(BoardState, Eval(), 1, WHITE, full - 9000, full - 8000), full);
}

std::vector<std::string> VariedPositions() {
  std::vector<std::string> starts = {
      kStartFen,
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ",
      "8/5pk1/6p1/3P4/1p3P2/1P4P1/6K1/8 w",
      "r4rk1/1b3ppp/p3p3/1p2P3/3N4/1B6/PP3PPP/R4RK1 b",
      "8/8/3k4/8/2PK4/8/8/8 w",
  };
  return RandomPlayPositions(starts, 6, 70, 20261221);
}

TEST(LazyExits, AnyWindowGivesTheValueOrABound) {
  const auto positions = VariedPositions();
  std::mt19937 random(5);
  int cut = 0;
  for (const std::string& fen : positions) {
    PrepareEvaluation(fen, side_to_move);
    const int wtm = side_to_move;
    Eval().max_king_swing = Eval().max_piece_swing = 1000;
    const int full = Full(wtm);
    // A wide window with small margins equals the value with margins no exit passes.
    Eval().max_king_swing = Eval().max_piece_swing = 1000000;
    ASSERT_EQ(Full(wtm), full) << fen;
    const int alpha = full + static_cast<int>(random() % 12001) - 6000;
    const int beta = alpha + 1 + static_cast<int>(random() % 3000);
    Eval().max_king_swing = Eval().max_piece_swing = 1000;
    const int v = EvaluatePosition(BoardState, Eval(), 1, wtm, alpha, beta);
    if (v != full) {
      EXPECT_TRUE(v == alpha || v == beta) << fen;
      cut++;
    }
  }
  EXPECT_GT(cut, 0);
}

TEST(Evaluate, PawnsOnTheirLastRanksAreHandled) {
  // A position text can put pawns on the first or eighth rank, more than eight
  // pawns (and isolated pawns) on a side, or more than 127 piece units, which
  // wraps the signed piece count; no table may be read outside its bounds (the
  // sanitizer build watches) and the value stays sane.
  for (const char* fen :
       {"P3k2p/8/8/8/8/8/8/p3K2P w", "rn2k2P/p7/8/8/8/8/P7/pN2K2R b", "PPPPk3/8/8/8/8/8/8/ppppK3 w",
        "7k/P1P1P1P1/P1P1P1P1/P1P1P1P1/P1P1P1P1/P1P1P1P1/P1P1P1P1/7K w", "QQQQQQQQ/QQQQQQQQ/k7/8/8/7p/8/K7 w",
        "qqqqqqqq/qqqqqqqq/K7/8/8/7P/8/k7 b"}) {
    PrepareEvaluation(fen, WHITE);
    const int v = Full(side_to_move);
    EXPECT_LT(v < 0 ? -v : v, 100000) << fen;
  }
}

bool HasAsymmetricTerm(const std::string& fen) {
  PrepareEvaluation(fen, WHITE);
  // The white knight's c7 value has no black counterpart.
  return (BoardState.w_knight & square_bit[C7]) || (BoardState.b_knight & square_bit[C2]);
}

TEST(ColourFlip, MirroredPositionHasTheOppositeValue) {
  std::vector<std::string> positions = {
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ",
      "7k/8/8/1p1p4/1P1P4/2P5/8/7K w",
      "8/P1k5/8/8/8/8/4K3/8 w",
      "4k3/8/4K3/4P3/8/8/8/8 b",
      "r2qk2r/pppp4/8/8/8/8/PPPPP3/R2QK2R b KQkq",
      "7k/B7/1p6/8/8/8/8/7K w",
      "r3k2r/p2R2pp/8/8/8/8/8/4K3 w",
      "8/8/8/3K4/p7/8/1k6/8 w",
      "4k3/8/8/8/8/8/8/2B1KN2 w",
  };
  for (const std::string& fen : VariedPositions()) positions.push_back(fen);
  int compared = 0;
  for (const std::string& fen : positions) {
    if (HasAsymmetricTerm(fen)) continue;
    PrepareEvaluation(fen, WHITE);
    const int wtm = side_to_move;
    const int value = Full(wtm);
    const std::string flipped = FlipFen(fen);
    PrepareEvaluation(flipped, BLACK);
    ASSERT_EQ(side_to_move, !wtm) << flipped;
    EXPECT_EQ(Full(!wtm), value) << fen << "  /  " << flipped;
    compared++;
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
