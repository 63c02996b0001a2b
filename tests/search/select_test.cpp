#include "search/select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/evasions.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "search/killers.h"
#include "search/search_state.h"
#include "search_fixture.h"

namespace {

struct Pick {
  Move move;
  int phase;
};

class SelectTest : public SearchTest {
 protected:
  // Runs the selector of a fresh node at ply 2 until it has nothing left.
  static std::vector<Pick> Drain(int side, bool evasions = false) {
    W().move_list_start[2] = W().move_buffer + 300;
    W().next_status[2].phase = 1;
    std::vector<Pick> picks;
    for (;;) {
      const int phase = evasions ? SelectEvasion(W(), 2, side) : SelectMove(W(), 0, 2, side);
      if (phase == 0) break;
      picks.push_back({W().ply_move[2], phase});
      if (picks.size() > 300) break;
    }
    return picks;
  }
  static std::set<Move> AllMoves(int side) {
    Move list[MAX_MOVES_PER_POSITION];
    Move* end = GenCaptures(W().pos, 2, side, list);
    end = GenQuietMoves(W().pos, 2, side, end);
    return std::set<Move>(list, end);
  }
  static int LoadAtPly2(const std::string& fen) {
    const int side = Load(fen);
    Worker& w = ReadyWorker(side);
    w.pos.ply_state[2] = w.pos.ply_state[0];
    for (int p = 0; p < PLY_ARRAY_SIZE; p++) w.table_move[p] = 0;
    return side;
  }
  static Move Parse(const char* san, int side) { return ParseMove(san, side, 1); }
};

// White can win a knight with a pawn (bxc5) or a rook (Rxh4) and lose the queen
// for a pawn (Qxd5, met by exd5).
constexpr const char* kBusy = "4k3/p7/4p3/2np4/1P5n/8/P5P1/3QK2R w K";

TEST_F(SelectTest, EveryMoveComesOutOnceInPhaseOrder) {
  const int side = LoadAtPly2(kBusy);
  const Move table = Parse("bxc5", side);  // a capture as the table move
  const Move killer1 = Parse("a3", side);
  const Move killer2 = Parse("Qd2", side);
  ASSERT_NE(table, 0u);
  W().table_move[2] = table;
  W().classic.killer_first[2] = killer1;
  W().classic.killer_second[2] = killer2;
  W().classic.history_score[side][Parse("Qe2", side) & 4095] = 50;
  W().classic.history_score[side][Parse("g3", side) & 4095] = 90;
  const std::vector<Pick> picks = Drain(side);

  std::multiset<Move> seen;
  for (const Pick& p : picks) seen.insert(p.move);
  const std::set<Move> all = AllMoves(side);
  EXPECT_EQ(seen.size(), all.size());
  EXPECT_EQ(std::set<Move>(seen.begin(), seen.end()), all);

  ASSERT_GE(picks.size(), 6u);
  EXPECT_EQ(picks[0].move, table);
  EXPECT_EQ(picks[0].phase, 1);
  // Phases never go back.
  for (size_t i = 1; i < picks.size(); i++) EXPECT_LE(picks[i - 1].phase, picks[i].phase) << i;
  auto index_of = [&](Move m) {
    return std::find_if(picks.begin(), picks.end(), [&](const Pick& p) { return p.move == m; }) - picks.begin();
  };
  EXPECT_EQ(picks[index_of(killer1)].phase, 4);
  EXPECT_EQ(picks[index_of(killer2)].phase, 5);
  EXPECT_EQ(picks[index_of(Parse("g3", side))].phase, 8);
  EXPECT_EQ(picks[index_of(Parse("Qe2", side))].phase, 9);
  EXPECT_EQ(picks[index_of(Parse("Rxh4", side))].phase, 3);
  // The losing capture waits for the remaining-moves phase, ahead of the quiet moves.
  const auto losing = index_of(Parse("Qxd5", side));
  EXPECT_EQ(picks[losing].phase, 10);
  EXPECT_EQ(picks[losing - 1].phase, 9);
}

// The first form of the history pick: a scan of the whole list at every pick.
Move* BestHistorySlotByScan(int ply, Side side) {
  Move* best = nullptr;
  int best_score = 0;
  for (Move* m = MainWorker().move_list_start[ply]; m < MainWorker().move_list_start[ply + 1]; m++) {
    if (*m == 0) continue;
    const int score = MainWorker().classic.history_score[side][*m & 4095];
    if (score > best_score) {
      best_score = score;
      best = m;
    }
  }
  return best;
}

// 100,000 random lists with random scores (many ties, many zeros): every pick of
// a node, with credits made between the picks as the searches below it make them,
// is the slot the full scan would choose at that moment.
TEST_F(SelectTest, HistoryPicksAreThoseOfAFullScanAtEachPick) {
  uint64_t state = 0x415702;
  auto next = [&state]() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  constexpr int ply = 5;
  int picks_made = 0;
  int credited_between = 0;
  for (int node = 0; node < 100000; node++) {
    const Side side = static_cast<Side>(node & 1);
    const int length = static_cast<int>(next() % 48);
    W().move_list_start[ply] = W().move_buffer + 100;
    W().move_list_start[ply + 1] = W().move_list_start[ply] + length;
    for (int i = 0; i < length; i++) {
      // Quiet moves on a few squares, so that scores repeat; a few empty slots.
      const Move move =
          next() % 8 == 0 ? 0 : static_cast<Move>((next() % 24) | (next() % 24) << 6 | PAWN << 12);
      W().move_list_start[ply][i] = move;
      W().classic.history_score[side][move & 4095] = next() % 3 == 0 ? 0 : static_cast<int>(next() % 6);
    }
    for (int picks = HISTORY_PICKS; picks > 0; picks--) {
      Move* const expected = BestHistorySlotByScan(ply, side);
      Move* const picked = BestHistorySlot(W(), ply, side, picks, picks == HISTORY_PICKS);
      ASSERT_EQ(picked, expected) << "node " << node << ", pick " << HISTORY_PICKS - picks + 1;
      if (!picked) break;
      picks_made++;
      *picked = 0;
      if (next() % 3 == 0) {
        const Move credited = static_cast<Move>((next() % 24) | (next() % 24) << 6 | PAWN << 12);
        CreditGoodMove(W(), credited, ply + 1 + static_cast<int>(next() % 2), static_cast<int>(next() % 3),
                       side);
        credited_between++;
      }
    }
  }
  EXPECT_GT(picks_made, 150000);
  EXPECT_GT(credited_between, 40000);
}

TEST_F(SelectTest, KillerEqualToTheTableMoveAndZeroHistoryGiveGenerationOrder) {
  const int side = LoadAtPly2(kBusy);
  const Move a3 = Parse("a3", side);
  W().table_move[2] = a3;
  W().classic.killer_first[2] = a3;
  W().classic.killer_second[2] = MakeMove(A1, A8, ROOK);  // not playable here
  const std::vector<Pick> picks = Drain(side);
  EXPECT_EQ(std::count_if(picks.begin(), picks.end(), [&](const Pick& p) { return p.move == a3; }), 1);
  for (const Pick& p : picks) EXPECT_TRUE(p.phase != 4 && p.phase != 5 && p.phase != 8 && p.phase != 9);
  // Quiet moves come in the order the generator gives them.
  Move list[MAX_MOVES_PER_POSITION];
  Move* end = GenQuietMoves(W().pos, 2, side, list);
  std::vector<Move> quiet_in_order;
  for (const Pick& p : picks)
    if (!Captured(p.move) && !Promote(p.move) && p.move != a3) quiet_in_order.push_back(p.move);
  std::vector<Move> expected;
  for (Move* m = list; m < end; m++)
    if (*m != a3) expected.push_back(*m);
  EXPECT_EQ(quiet_in_order, expected);
}

TEST_F(SelectTest, InvalidTableMoveIsReportedAndSkipped) {
  const int side = LoadAtPly2(kBusy);
  W().table_move[2] = MakeMove(E1, E5, KING);
  verbose_level = 1;
  testing::internal::CaptureStdout();
  const std::vector<Pick> picks = Drain(side);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bad move from hash table, ply=2\n");
  EXPECT_EQ(picks.size(), AllMoves(side).size());
}

TEST_F(SelectTest, EvasionsComeTableMoveFirstThenByCaptureKey) {
  // Black checks with the bishop; White can take it (Nxb4), block (Nc3) or step aside.
  const int side = LoadAtPly2("4k3/8/8/8/1b6/8/N7/4K2R w K");
  ASSERT_TRUE(InCheck(BoardState, side));
  Move list[MAX_MOVES_PER_POSITION];
  const int count = static_cast<int>(GenEvasions(W().pos, 2, side, list) - list);
  const Move block = Parse("Kf1", side);
  W().table_move[2] = block;
  const std::vector<Pick> picks = Drain(side, true);
  ASSERT_EQ(static_cast<int>(picks.size()), count);
  EXPECT_EQ(picks[0].move, block);
  EXPECT_EQ(picks[0].phase, 1);
  for (size_t i = 1; i < picks.size(); i++) {
    EXPECT_EQ(picks[i].phase, 10);
    EXPECT_NE(picks[i].move, block);
    if (i > 1) {
      EXPECT_GE(CaptureKey(W().pos, picks[i - 1].move, side), CaptureKey(W().pos, picks[i].move, side));
    }
  }
  EXPECT_EQ(W().move_list_start[3] - W().move_list_start[2], count);
}

TEST_F(SelectTest, TableMoveInCheckMustBeAnEvasion) {
  // Rh2 is a pseudo-legal rook move but leaves the king in check.
  const int side = LoadAtPly2("4k3/8/8/8/1b6/8/N7/4K2R w K");
  W().table_move[2] = MakeMove(H1, H2, ROOK);
  ASSERT_TRUE(IsMoveValid(W().pos, 2, side, W().table_move[2]));
  verbose_level = 1;
  testing::internal::CaptureStdout();
  const std::vector<Pick> picks = Drain(side, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bad move from hash table, ply=2\n");
  for (const Pick& p : picks) EXPECT_NE(p.move, MakeMove(H1, H2, ROOK));
}

TEST_F(SelectTest, CorruptPhasesEndTheNode) {
  const int side = LoadAtPly2(kBusy);
  W().move_list_start[2] = W().move_buffer + 300;
  testing::internal::CaptureStdout();
  W().next_status[2].phase = 7;
  EXPECT_EQ(SelectMove(W(), 0, 2, side), 0);
  W().next_status[2].phase = 3;
  EXPECT_EQ(SelectEvasion(W(), 2, side), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "oops!  next_status.phase is bad! [normal 7]\noops!  next_status.phase is bad! [evasion 3]\n");
}

TEST_F(SelectTest, GoodMovesFeedHistoryAndKillers) {
  const Move a = MakeMove(G1, F3, KNIGHT), b = MakeMove(B1, C3, KNIGHT), c = MakeMove(E2, E4, PAWN);
  ClearKillersAndHistory(W());
  auto credit = [](Move m, int depth) {
    W().ply_move[5] = m;
    RecordGoodMove(W(), 5, depth, WHITE);
  };
  credit(a, 120);
  EXPECT_EQ(W().classic.history_score[WHITE][a & 4095], 14400);
  EXPECT_EQ(W().classic.killer_second[5], a);
  credit(b, 60);  // replaces the second killer
  EXPECT_EQ(W().classic.killer_second[5], b);
  EXPECT_EQ(W().classic.killer_second_count[5], 1);
  // A hit on the second killer whose count passes the first one's swaps them.
  W().classic.killer_first[5] = c;
  W().classic.killer_first_count[5] = 1;
  credit(b, 60);
  EXPECT_EQ(W().classic.killer_first[5], b);
  EXPECT_EQ(W().classic.killer_first_count[5], 2);
  EXPECT_EQ(W().classic.killer_second[5], c);
  EXPECT_EQ(W().classic.killer_second_count[5], 1);
  credit(b, 60);
  EXPECT_EQ(W().classic.killer_first_count[5], 3);
  // Captures and promotions are never credited.
  credit(MakeMove(E4, D5, PAWN, PAWN), 600);
  credit(MakeMove(A7, A8, PAWN, 0, QUEEN), 600);
  EXPECT_EQ(W().classic.history_score[WHITE][MakeMove(E4, D5, PAWN) & 4095], 0);
  EXPECT_EQ(W().classic.killer_second[5], c);
  // The line entry point credits the move of slot ply of the node's line.
  W().principal_line[5].path[5] = a;
  RecordGoodMoveFromLine(W(), 5, 60, WHITE);
  EXPECT_EQ(W().classic.history_score[WHITE][a & 4095], 14400 + 3600);
  EXPECT_EQ(W().classic.killer_second[5], a);
}

}  // namespace

namespace {

// The sort keeps equal keys in list order: the stable descending sort.
TEST(SortByKey, EqualsAStableSortGreatestFirst) {
  uint64_t state = 0x50f7;
  for (int round = 0; round < 2000; round++) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int count = static_cast<int>(state >> 58);  // 0 .. 63
    std::vector<std::pair<int, Move>> reference;
    std::vector<Move> moves;
    std::vector<int> keys;
    for (int i = 0; i < count; i++) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const int key = static_cast<int>(state >> 60) - 8;  // few values: many ties
      keys.push_back(key);
      moves.push_back(static_cast<Move>(i + 1));
      reference.emplace_back(key, static_cast<Move>(i + 1));
    }
    std::stable_sort(reference.begin(), reference.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    SortByKey(moves.data(), keys.data(), count);
    for (int i = 0; i < count; i++) {
      ASSERT_EQ(keys[i], reference[i].first);
      ASSERT_EQ(moves[i], reference[i].second);
    }
  }
}

}  // namespace
