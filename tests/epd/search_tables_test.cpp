// The modern search looking up the tablebases: a won ending scores a mate at
// the tables' own distance and its move keeps that distance, a drawn one scores
// the draw, and the classic style never looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../search/search_fixture.h"
#include "driver/transcript_support.h"
#include "epd/search_tables.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_rules.h"
#include "epdkit/epd_tbfile.h"
#include "epdkit/epd_tbgen.h"
#include "epdkit/epd_tbprobe.h"
#include "search/draw.h"

namespace {

// The classes of MARLIX_TB_DIR (made by the test command), or the few these
// tests need, made here in a temporary folder when run by hand.
class TablebasesInSearch : public SearchTest {
 protected:
  static std::string Folder() {
    static const std::string folder = [] {
      if (const char* given = std::getenv("MARLIX_TB_DIR")) return std::string(given);
      EPDTablebaseSet set;
      set.directory = FreshFolder();
      std::vector<EPDGenerationReport> reports;
      for (const char* name : {"KQKR", "KBNK", "KPK"})
        EPDEnsureTablebase(set, EPDClassIndex(name), false, reports);
      return set.directory;
    }();
    return folder;
  }
  void SetUp() override {
    SearchTest::SetUp();
    ASSERT_GT(OpenSearchTablebases(Folder().c_str()), 0);
    search_style = STYLE_MODERN;
  }
  void TearDown() override {
    SetSearchThreads(1);
    search_style = STYLE_CLASSIC;
    CloseSearchTablebases();
    SearchTest::TearDown();
  }

  // The files' value of an EPD position, read by the toolkit's own prober.
  static int16_t FileValue(const EPDPosition& pos) {
    int16_t value = 12345;
    EXPECT_TRUE(EPDProbeTablebase(pos, Folder(), value));
    return value;
  }
  static EPDPosition Decode(const std::string& fen) {
    EPDRecord record;
    EXPECT_TRUE(EPDDecode((fen + " - -").c_str(), record)) << fen;
    EXPECT_TRUE(EPDIsLegal(record.position)) << fen;
    return record.position;
  }
  // The toolkit position after the program's move (no castling or en passant here).
  static EPDPosition After(EPDPosition pos, Move move) {
    static constexpr int kKind[8] = {0, EPD_PAWN, EPD_KNIGHT, EPD_KING, 0, EPD_BISHOP, EPD_ROOK, EPD_QUEEN};
    const uint8_t man = pos.board[From(move)];
    pos.board[To(move)] = Promote(move) ? EPDMan(EPDColourOf(man), kKind[Promote(move)]) : man;
    pos.board[From(move)] = 0;
    pos.active ^= 1;
    EPDFindKings(pos);
    return pos;
  }
};

TEST_F(TablebasesInSearch, WonEndingsScoreTheTablesMateAndTheMoveKeepsIt) {
  const char* positions[] = {
      "8/8/8/4k3/8/8/8/4K2Q w",    // KQK
      "8/1r6/8/2k5/8/8/8/K2Q4 w",  // KQKR, White to move
      "8/1r6/8/2k5/8/8/8/K2Q4 b",  // the same, Black to move and lost
      "8/8/8/8/8/3k4/7R/3K4 w",    // KRK
      "8/8/8/8/8/2k5/6P1/6K1 w",   // KPK: the pawn runs
      "8/8/8/4k3/8/8/8/KBN5 w",    // KBNK, some thirty moves
  };
  for (const char* fen : positions) {
    ResetSearchState();
    const int score = SearchToDepth(fen, 4);
    const EPDPosition pos = Decode(fen);
    const int16_t stored = FileValue(pos);
    ASSERT_NE(stored, 0) << fen;
    const int plies = 32767 - (stored < 0 ? -stored : stored);
    EXPECT_EQ(score, stored > 0 ? MATE - 1 - plies : 1 + plies - MATE) << fen;
    // The move played leads where the opponent is mated (or mates) one ply sooner.
    EXPECT_EQ(EPDValueFromMover(FileValue(After(pos, BestMove()))), stored) << fen;
    EXPECT_GT(W().counters.tb_probes_successful, 0u);
  }
}

TEST_F(TablebasesInSearch, DrawnEndingsScoreTheDraw) {
  const char* positions[] = {
      "8/8/8/4k3/8/8/4P3/4K3 w",  // KPK: Black keeps the opposition
      "k7/8/8/8/8/8/P7/7K w",     // the rook pawn with the king in the corner
  };
  for (const char* fen : positions) {
    ResetSearchState();
    const int score = SearchToDepth(fen, 6);
    ASSERT_EQ(FileValue(Decode(fen)), 0) << fen;
    EXPECT_EQ(score, DrawValue()) << fen;
    EXPECT_EQ(FileValue(After(Decode(fen), BestMove())), 0) << fen;
  }
}

TEST_F(TablebasesInSearch, SearchThreadsLookUpTogether) {
  const char* fen = "8/1r6/8/2k5/8/8/8/K2Q4 w";
  const int16_t stored = FileValue(Decode(fen));
  SetSearchThreads(4);
  EXPECT_EQ(SearchToDepth(fen, 10), MATE - 1 - (32767 - stored));
  EXPECT_EQ(ActiveWorkers(), 4);
}

TEST_F(TablebasesInSearch, TheClassicStyleNeverLooks) {
  search_style = STYLE_CLASSIC;
  SearchToDepth("8/1r6/8/2k5/8/8/8/K2Q4 w", 6);
  EXPECT_EQ(W().counters.tb_probes, 0u);
  search_style = STYLE_MODERN;
  ResetSearchState();
  SearchToDepth("8/1r6/8/2k5/8/8/8/K2Q4 w", 6);
  EXPECT_GT(W().counters.tb_probes, 0u);
  // With the tables unmapped the modern style looks no more.
  CloseSearchTablebases();
  ResetSearchState();
  SearchToDepth("8/1r6/8/2k5/8/8/8/K2Q4 w", 6);
  EXPECT_EQ(W().counters.tb_probes, 0u);
}

}  // namespace
