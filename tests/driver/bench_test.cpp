// The bench: its count depends on nothing the session set, it prints one line,
// and the game and the settings it borrowed come back.
#include "driver/bench.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/repetition.h"
#include "board/test_support.h"
#include "book/learn.h"
#include "book/learn_position.h"
#include "driver/globals.h"
#include "eval/pawns.h"
#include "platform/output.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/transposition.h"

namespace {

constexpr int kDepth = 4;  // shallow: the count's independence is what is tested

uint64_t Bench(std::string* output) {
  testing::internal::CaptureStdout();
  const uint64_t nodes = RunBench(kDepth);
  *output = testing::internal::GetCapturedStdout();
  return nodes;
}

// The output is the one result line, for this node count.
bool IsBenchLine(const std::string& output, uint64_t nodes) {
  unsigned long long nps = 0;
  if (std::sscanf(output.c_str(), "Bench: %*u nodes %llu nps", &nps) != 1) return false;
  return output == "Bench: " + std::to_string(nodes) + " nodes " + std::to_string(nps) + " nps\n";
}

std::string CurrentFen() {
  char text[128];
  WriteFen(text, side_to_move, 1);
  return text;
}

TEST(Bench, CountIgnoresTheSessionAndTheGameComesBack) {
  SetPosition(kStartFen);
  SetTransTableEntries(DEFAULT_TRANS_TABLE_ENTRIES);
  ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
  verbose_level = 0;
  std::string output;
  const uint64_t fresh = Bench(&output);
  ASSERT_GT(fresh, 0u);
  EXPECT_TRUE(IsBenchLine(output, fresh)) << output;

  // A game under way, with every setting that shapes a search changed.
  const char* game = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq";
  SetPosition(game);
  AppendRepetition(BoardState, side_to_move, BoardState.hash_key ^ 7);
  const int fill[2] = {repetition_fill[0], repetition_fill[1]};
  SetTransTableEntries(1u << 10);
  ResizePawnHashTable(64 * sizeof(PawnHashEntry));
  verbose_level = 5;
  fixed_depth = 2;
  fixed_move_time = 300;
  full_move_number = 23;
  fixed_draw_score = 1;
  draw_score = 400;
  tournament_mode = 1;
  clock_increment = 500;
  opponent_clock = 1000;
  forced_root_move = MakeMove(E2, E4, PAWN);
  last_search_score = 777;

  EXPECT_EQ(Bench(&output), fresh);
  EXPECT_TRUE(IsBenchLine(output, fresh)) << output;
  EXPECT_EQ(CurrentFen(), game);
  EXPECT_EQ(side_to_move, 1);
  EXPECT_EQ(repetition_fill[0], fill[0]);
  EXPECT_EQ(repetition_fill[1], fill[1]);
  EXPECT_EQ(trans_table_entries, 1u << 10);
  EXPECT_EQ(pawn_hash.count, 64u);
  EXPECT_EQ(verbose_level, 5);
  EXPECT_EQ(fixed_depth, 2);
  EXPECT_EQ(fixed_move_time, 300);
  EXPECT_EQ(full_move_number, 23);
  EXPECT_EQ(fixed_draw_score, 1);
  EXPECT_EQ(draw_score, 400);
  EXPECT_EQ(tournament_mode, 1);
  EXPECT_EQ(clock_increment, 500);
  EXPECT_EQ(opponent_clock, 1000);
  EXPECT_EQ(forced_root_move, MakeMove(E2, E4, PAWN));
  EXPECT_EQ(last_search_score, 777);
  EXPECT_FALSE(bench_running);

  // Back to the state the other tests expect.
  verbose_level = 0;
  fixed_depth = fixed_move_time = 0;
  full_move_number = 1;
  fixed_draw_score = draw_score = tournament_mode = clock_increment = 0;
  opponent_clock = 180000;
  forced_root_move = 0;
  last_search_score = 0;
  SetTransTableEntries(DEFAULT_TRANS_TABLE_ENTRIES);
  ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
}

// Positions the session has learned would enter the bench's searches through
// the transposition table: the bench keeps them out, as it keeps the book out.
TEST(Bench, LearnedPositionsDoNotChangeTheCount) {
  SetPosition(kStartFen);
  SetTransTableEntries(DEFAULT_TRANS_TABLE_ENTRIES);
  ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
  verbose_level = 0;
  std::string output;
  const uint64_t fresh = Bench(&output);
  // After 1. e4 Black is learned to be a queen up, from a search far deeper than the bench's.
  const Move e4 = ParseMove("e4", WHITE, 1);
  DoMove(BoardState, 0, e4, WHITE);
  const uint64_t after_e4 = BoardState.hash_key;
  UndoMove(BoardState, 0, e4, WHITE);
  FILE* learned = std::tmpfile();
  ASSERT_TRUE(learned && WriteEmptyPositionFile(learned));
  ASSERT_TRUE(StorePositionEntry(learned, PositionData(60 * 30, 0, 9000, BLACK), after_e4, true));
  position_bin_file = learned;
  EXPECT_EQ(Bench(&output), fresh);
  position_bin_file = nullptr;
  std::fclose(learned);
}

}  // namespace
