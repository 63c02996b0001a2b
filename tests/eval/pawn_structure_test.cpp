// Pawn structure terms, the file facts they leave behind, and the pawn hash table.
#include <gtest/gtest.h>

#include "eval/eval_support.h"
#include "eval/masks.h"

namespace {

struct PawnCase {
  const char* name;
  const char* fen;
  int root;
  int score;
  int white_weak;
  int black_weak;
};

// Kings and pawns only: the ending's pawn tables (10 per rank beyond the second).
const PawnCase kPawnCases[] = {
    // c3 has pawns on b4 and d4 beside it but none behind; b5 and d5 attack c4:
    // backward (-300) and the c-file is weak. b5/d5 and b4/d4 are two rams, and
    // the root side's pawn on c3 between them makes a third.
    {"backward_pawn_root_white", "7k/8/8/1p1p4/1P1P4/2P5/8/7K w", WHITE, -515, 0x20, 0},
    // For a Black root side c3 is not its pawn: two rams only, charged to Black.
    {"backward_pawn_root_black", "7k/8/8/1p1p4/1P1P4/2P5/8/7K w", BLACK, 360, 0x20, 0},
    // Two pawns on one file pay 50 each; both are isolated and passed.
    {"doubled_pawns", "7k/8/8/8/8/2P5/2P5/7K w", WHITE, -190, 0x20, 0},
    // Three isolated pawns cost 500, not 3 x 100.
    {"three_isolated", "7k/8/8/8/8/8/P1P1P3/7K w", WHITE, -260, 0xa8, 0},
    // d5 with e4 behind it against a lone d6 pawn: the lever to the right is worth 500.
    {"lever", "7k/8/3p4/3P4/4P3/8/8/7K w", WHITE, 390, 0x08, 0},
    // g5 blocked by g6, h4 behind it: the lever test stops at the h-file; the black
    // passed a7 pawn must not be taken for a pawn two files right of g5.
    {"lever_at_the_edge", "7k/p7/6p1/6P1/7P/8/8/K7 w", WHITE, 510, 0x01, 0x80},
};

class PawnStructure : public ::testing::TestWithParam<PawnCase> {};

TEST_P(PawnStructure, ScoreAndWeakFiles) {
  const PawnCase& c = GetParam();
  for (int with_table = 0; with_table < 2; with_table++) {
    ResizePawnHashTable(with_table ? DEFAULT_PAWN_HASH_BYTES : 0);
    PrepareEvaluation(c.fen, c.root);
    EXPECT_EQ(phase_end, 1);
    EXPECT_EQ(EvaluatePawnStructure(BoardState, Eval()), c.score) << "table " << with_table;
    EXPECT_EQ(Eval().pawn_result.white_weak_files, c.white_weak);
    EXPECT_EQ(Eval().pawn_result.black_weak_files, c.black_weak);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PawnStructure, ::testing::ValuesIn(kPawnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PawnStructureTerms, DefendedPawnIsNotBackward) {
  // b2 now defends c3: c3 is no longer backward, and no file is weak.
  PrepareEvaluation("7k/8/8/1p1p4/1P1P4/2P5/1P6/7K w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(Eval().pawn_result.white_weak_files, 0);
}

TEST(PawnStructureTerms, PassedFilesAndShelters) {
  PrepareEvaluation("4k3/ppp5/8/8/8/8/PPP5/4K3 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(Eval().pawn_result.white_queenside_shelter, 0);
  EXPECT_EQ(Eval().pawn_result.black_queenside_shelter, 0);
  // No pawns on the king side at all: 5 + 5, 5 + 5 and 3 + 2 for each side.
  EXPECT_EQ(Eval().pawn_result.white_kingside_shelter, 25);
  EXPECT_EQ(Eval().pawn_result.black_kingside_shelter, 25);
  EXPECT_EQ(Eval().pawn_result.white_passed_files, 0);

  // A black pawn storming to g4 against White's h2 alone. h: h2 gives 0, no black
  // h-pawn +5; g: no white pawn 5, the storming pawn +3; f: none 3, no black pawn +2.
  PrepareEvaluation("4k3/8/8/8/6p1/8/7P/4K3 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(Eval().pawn_result.white_kingside_shelter, 0 + 5 + 5 + 3 + 3 + 2);
  // g4 and h2 stop each other: neither is passed.
  EXPECT_EQ(Eval().pawn_result.black_passed_files, 0);
  EXPECT_EQ(Eval().pawn_result.white_passed_files, 0);
  // Alone, each is passed.
  PrepareEvaluation("4k3/8/8/8/1p6/8/7P/4K3 w", WHITE);
  EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(Eval().pawn_result.black_passed_files, 0x40);
  EXPECT_EQ(Eval().pawn_result.white_passed_files, 0x01);
}

TEST(PawnStructureTerms, RamsAboveEightCountAsEight) {
  // Eight rams on two ranks, a5/c5/e5/g5 and b6/d6/f6/h6: six pairs two files
  // apart on one rank, each with a pawn of the root side on the file between:
  // 8 + 6 = 14 for either root side, charged as 8 (3150).
  const char* fen = "7k/8/1p1p1p1p/pPpPpPpP/P1P1P1P1/8/8/7K w";
  PrepareEvaluation(fen, WHITE);
  const int white_root = EvaluatePawnStructure(BoardState, Eval());
  PrepareEvaluation(fen, BLACK);
  const int black_root = EvaluatePawnStructure(BoardState, Eval());
  EXPECT_EQ(white_root - black_root, -2 * 3150);
}

TEST(PawnHashTable, EntryLayoutBitForBit) {
  PawnResult r{};
  r.pawn_score = -1234;
  r.white_passed_files = 0x81;
  r.black_passed_files = 0x42;
  r.white_weak_files = 0x24;
  r.black_weak_files = 0x18;
  r.white_queenside_shelter = 11;
  r.white_kingside_shelter = 22;
  r.black_queenside_shelter = 33;
  r.black_kingside_shelter = 34;
  const uint64_t key = 0xfedcba9876543210ULL;
  const PawnHashEntry e = PackPawnEntry(key, r);
  EXPECT_EQ(e.key_high, static_cast<uint32_t>((key >> 21) & 0xffffffffULL));
  EXPECT_EQ(e.key_score & 0x7ff, static_cast<uint32_t>(key >> 53));
  EXPECT_EQ((e.key_score >> 11) & 0x3f, 0u);
  EXPECT_EQ(e.key_score >> 17, static_cast<uint32_t>(-1234 + 16384));
  EXPECT_EQ(e.file_bytes, 0x81422418u);
  EXPECT_EQ(e.shelters, (11u << 24) | (22u << 16) | (33u << 8) | 34u);
  EXPECT_TRUE(PawnEntryMatches(e, key));
  EXPECT_FALSE(PawnEntryMatches(e, key ^ (1ULL << 21)));
  EXPECT_FALSE(PawnEntryMatches(e, key ^ (1ULL << 63)));
  // Bits below 21 are the index's business, not the entry's.
  EXPECT_TRUE(PawnEntryMatches(e, key ^ 1));
  PawnResult back{};
  UnpackPawnEntry(e, key, &back);
  EXPECT_EQ(back.pawn_result_key, static_cast<uint32_t>(key));
  EXPECT_EQ(back.pawn_score, -1234);
  EXPECT_EQ(back.white_passed_files, 0x81);
  EXPECT_EQ(back.black_passed_files, 0x42);
  EXPECT_EQ(back.white_weak_files, 0x24);
  EXPECT_EQ(back.black_weak_files, 0x18);
  EXPECT_EQ(back.white_queenside_shelter, 11);
  EXPECT_EQ(back.white_kingside_shelter, 22);
  EXPECT_EQ(back.black_queenside_shelter, 33);
  EXPECT_EQ(back.black_kingside_shelter, 34);
  // A cleared entry matches only keys whose bits 21-63 are zero.
  const PawnHashEntry zero{};
  EXPECT_TRUE(PawnEntryMatches(zero, 0x1fffff));
  EXPECT_FALSE(PawnEntryMatches(zero, 0x200000));
}

TEST(PawnHashTable, StoredEntryIsReturnedAndRootSideChangeClears) {
  ASSERT_EQ(ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES), 1);
  EXPECT_EQ(pawn_hash.count, 4096u);
  const char* fen = "7k/8/8/1p1p4/1P1P4/2P5/8/7K w";
  PrepareEvaluation(fen, WHITE);
  EXPECT_EQ(EvaluatePawnStructure(BoardState, Eval()), -515);
  // Doctor the stored entry: a second call must return it without walking the pawns.
  PawnHashEntry& entry = pawn_hash.entries[BoardState.pawn_hash_key & pawn_hash.mask];
  ASSERT_TRUE(PawnEntryMatches(entry, BoardState.pawn_hash_key));
  entry.key_score = (entry.key_score & 0x1ffff) | (static_cast<uint32_t>(77 + 16384) << 17);
  EXPECT_EQ(EvaluatePawnStructure(BoardState, Eval()), 77);
  // Same root side and phase: nothing is cleared.
  SetupEvaluation(BoardState, WHITE, full_move_number);
  EXPECT_EQ(EvaluatePawnStructure(BoardState, Eval()), 77);
  // The other root side: the table is cleared, the rams are charged to Black.
  root_side = BLACK;
  SetupEvaluation(BoardState, BLACK, full_move_number);
  EXPECT_EQ(EvaluatePawnStructure(BoardState, Eval()), 360);
}

TEST(PawnHashTable, ResizeKeepsPowerOfTwoAndZeroFrees) {
  ASSERT_EQ(ResizePawnHashTable(100000), 1);
  EXPECT_EQ(pawn_hash.count, 4096u);  // 6250 entries fit; the power of two below
  EXPECT_EQ(pawn_hash.mask, 4095u);
  ASSERT_EQ(ResizePawnHashTable(5), 1);
  EXPECT_EQ(pawn_hash.count, 1u);  // at least one entry
  ASSERT_EQ(ResizePawnHashTable(0), 1);
  EXPECT_EQ(pawn_hash.entries, nullptr);
  EXPECT_EQ(pawn_hash.count, 0u);
  ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
}

TEST(EvaluationMasks, SquaresOfThePawn) {
  PrepareEvaluation("7k/8/8/8/8/8/8/7K w", WHITE);
  // A pawn on a7 with White to move is caught only from a7, b7, a8 and b8.
  EXPECT_EQ(w_pawn_square_wtm[A7], square_bit[A7] | square_bit[B7] | square_bit[A8] | square_bit[B8]);
  // On its second rank the pawn counts as if on the third (the double step).
  EXPECT_EQ(w_pawn_square_wtm[E2], w_pawn_square_wtm[E3]);
  EXPECT_EQ(b_pawn_square_btm[H2], square_bit[H2] | square_bit[G2] | square_bit[H1] | square_bit[G1]);
  EXPECT_EQ(passed_mask_w[D4] & rank_squares[4], square_bit[C5] | square_bit[D5] | square_bit[E5]);
  EXPECT_EQ(connected_mask[D4], square_bit[C3] | square_bit[E3] | square_bit[C4] | square_bit[E4] |
                                    square_bit[C5] | square_bit[E5]);
  EXPECT_EQ(front_adjacent_w[E5], square_bit[D6] | square_bit[F6] | square_bit[D7] | square_bit[F7] |
                                      square_bit[D8] | square_bit[F8]);
}

}  // namespace
