// Tablebases of the classic endings and of king and pawn against king and
// pawn: the longest mates, known drawn and won positions, values checked
// against a brute-force mate search and against the values of their moves
// over the toolkit's own rules, and probes of positions the files do not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/transcript_support.h"
#include "epdkit/epd_moves.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_rules.h"
#include "epdkit/epd_tbclass.h"
#include "epdkit/epd_tbfile.h"
#include "epdkit/epd_tbgen.h"
#include "epdkit/epd_tbmap.h"
#include "epdkit/epd_tbprobe.h"

namespace {

// The test command makes the classes once per run into MARLIX_TB_DIR (the
// sanitizer run leaves out KPKP, whose captures and promotions reach fourteen
// classes more), and the tests read every class there; run by hand, the tests
// make them here, in a temporary folder.
struct Tablebases {
  EPDTablebaseSet set;
  bool own_folder;
  Tablebases() {
    const char* folder = std::getenv("MARLIX_TB_DIR");
    own_folder = folder == nullptr;
    set.directory = own_folder ? FreshFolder() : folder;
    std::vector<EPDGenerationReport> reports;
    if (own_folder) {
      for (const char* name : {"KQKR", "KBNK", "KBBK", "KNNK", "KPK", "KRK", "KBK", "KNK", "KQK", "KK", "KPKP"})
        EXPECT_TRUE(EPDEnsureTablebase(set, EPDClassIndex(name), false, reports)) << name;
    }
    for (int index = 0; index < EPD_TB_CLASSES; index++) {
      if (std::filesystem::exists(EPDTablebaseFileName(set.directory, index, EPD_BLACK))) {
        EXPECT_TRUE(EPDEnsureTablebase(set, index, false, reports)) << EPDClassName(index);
      }
    }
    EXPECT_TRUE(reports.empty() || own_folder) << "a class of the folder could not be read";
  }
  ~Tablebases() {
    if (own_folder) std::filesystem::remove_all(set.directory);
  }
  bool Has(const char* name) const { return set.tables.count(EPDClassIndex(name)) != 0; }
  const std::vector<int16_t>& Values(const char* name, int side) const {
    return set.tables.at(EPDClassIndex(name))[side];
  }
  // The longest mate in moves for the side to move, 0 when it never mates.
  int LongestMate(const char* name, int side) const {
    int longest = 0;
    for (int16_t v : Values(name, side)) {
      if (v > 0) longest = std::max(longest, (32768 - v) / 2);
    }
    return longest;
  }
};

const Tablebases& Shared() {
  static const Tablebases tables;
  return tables;
}

int16_t Probe(const char* fields) {
  EPDRecord record;
  EXPECT_TRUE(EPDDecode(fields, record)) << fields;
  EXPECT_TRUE(EPDIsLegal(record.position)) << fields;
  int16_t value = 12345;
  EXPECT_TRUE(EPDProbeTablebase(record.position, Shared().set.directory, value)) << fields;
  return value;
}

constexpr int16_t MateIn(int n) { return static_cast<int16_t>(32768 - 2 * n); }
constexpr int16_t MatedIn(int n) { return static_cast<int16_t>(2 * n - 32767); }

TEST(Tablebases, ClassTableHasTheClassesInOrder) {
  EXPECT_STREQ(EPDClassName(0), "KQQQK");
  EXPECT_STREQ(EPDClassName(34), "KPPPK");
  EXPECT_STREQ(EPDClassName(35), "KQQKQ");
  EXPECT_STREQ(EPDClassName(109), "KPPKP");
  EXPECT_STREQ(EPDClassName(110), "KQQK");
  EXPECT_STREQ(EPDClassName(125), "KQKQ");
  EXPECT_STREQ(EPDClassName(139), "KPKP");
  EXPECT_STREQ(EPDClassName(140), "KQK");
  EXPECT_STREQ(EPDClassName(145), "KK");
  EXPECT_EQ(EPDClassIndex("KRKQ"), -1);  // stored as KQKR with the colours exchanged
  EXPECT_EQ(EPDTablebaseFileName("tb", EPDClassIndex("KQKR"), EPD_BLACK), "tb/KQKR.tbb");
}

TEST(Tablebases, LongestMatesAreTheKnownOnes) {
  struct Case {
    const char* name;
    int white_to_move, black_to_move;
  };
  const Case cases[] = {{"KQK", 10, 0}, {"KRK", 16, 0}, {"KBBK", 19, 0}, {"KBNK", 33, 0}, {"KQKR", 35, 19},
                        {"KPK", 28, 0}, {"KBK", 0, 0},  {"KNK", 0, 0},   {"KK", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Shared().LongestMate(c.name, EPD_WHITE), c.white_to_move) << c.name;
    EXPECT_EQ(Shared().LongestMate(c.name, EPD_BLACK), c.black_to_move) << c.name;
  }
  // Two knights mate only when the lone king walks into it.
  EXPECT_EQ(Shared().LongestMate("KNNK", EPD_WHITE), 1);
}

TEST(Tablebases, KnownPositionsHaveTheirValues) {
  constexpr int kAny = 0;
  struct Case {
    const char* fields;
    int outcome;    // 1 the side to move wins, 0 draws, -1 loses
    int16_t value;  // the exact value, or kAny
  };
  const Case cases[] = {
      {"7k/8/6K1/8/8/8/8/1Q6 w - -", 1, MateIn(1)},
      {"7k/8/6K1/8/8/8/8/6Q1 w - -", 1, MateIn(2)},  // the king stands in the queen's way
      {"7k/6Q1/6K1/8/8/8/8/8 b - -", -1, MatedIn(0)},
      {"k7/8/1K6/8/8/8/8/1N1N4 w - -", 0, kAny},  // two knights cannot force mate
      {"4k3/8/4K3/4P3/8/8/8/8 w - -", 1, kAny},   // the king on the sixth in front of its pawn wins
      {"4k3/8/4K3/4P3/8/8/8/8 b - -", -1, kAny},  // whoever moves
      {"4k3/8/8/4P3/4K3/8/8/8 w - -", 0, kAny},   // the defender keeps the opposition
      {"4k3/8/8/4P3/4K3/8/8/8 b - -", 0, kAny},
      {"k7/8/8/8/8/8/P7/7K w - -", 0, kAny},      // the rook pawn with the king in the corner
      {"8/8/8/8/8/8/4k3/K3r3 w - -", -1, kAny},   // KRK with the colours exchanged: Black wins
      {"8/8/8/8/4q3/8/4k3/K7 b - -", 1, kAny},    // and KQK
      {"8/8/8/8/4q3/8/4k3/K6R w - -", -1, kAny},  // KQKR exchanged, White to move
  };
  for (const Case& c : cases) {
    const int16_t v = Probe(c.fields);
    EXPECT_EQ((v > 0) - (v < 0), c.outcome) << c.fields << " value " << v;
    if (c.value != kAny) {
      EXPECT_EQ(v, c.value) << c.fields;
    }
  }
}

TEST(Tablebases, PositionsTheFilesDoNotHoldAreNotFound) {
  const std::string folder = Shared().set.directory;
  int16_t value;
  EPDRecord record;
  // Castling still possible.
  ASSERT_TRUE(EPDDecode("4k3/8/8/8/8/8/8/R3K3 w Q -", record));
  EXPECT_FALSE(EPDProbeTablebase(record.position, folder, value));
  // An en-passant capture on, and the file of the class it reaches missing.
  ASSERT_TRUE(EPDDecode("8/8/8/8/3pP3/8/8/4K2k b - e3", record));
  const std::string other = FreshFolder();
  for (const char* file : {"/KPKP.tbw", "/KPKP.tbb"}) {
    if (Shared().Has("KPKP")) std::filesystem::copy_file(folder + file, other + file);
  }
  EXPECT_FALSE(EPDProbeTablebase(record.position, other, value));
  // Too many men, and a class whose files are not in the folder.
  ASSERT_TRUE(EPDDecode("4k3/8/8/8/8/8/PP6/RR2K3 w - -", record));
  EXPECT_FALSE(EPDProbeTablebase(record.position, folder, value));
  ASSERT_TRUE(EPDDecode("4k3/8/8/8/8/8/8/RR2K3 w - -", record));
  EXPECT_FALSE(EPDProbeTablebase(record.position, folder, value));
  // A damaged file.
  WriteWholeFile(other + "/KQK.tbw", "MarlixTB but cut short");
  ASSERT_TRUE(EPDDecode("7k/8/6K1/8/8/8/8/6Q1 w - -", record));
  EXPECT_FALSE(EPDProbeTablebase(record.position, other, value));
  std::filesystem::remove_all(other);
}

// The men of a class position as the mapped files take them, listed weakest
// first (any order must do), or with the colours exchanged and the board turned
// over: the same position seen from the other side.
EPDTablebaseMen MenOf(const EPDClassLayout& layout, uint64_t index, int side, bool exchanged) {
  EPDClassSquares squares;
  EPDClassSquaresOf(layout, index, squares);
  const int turn = exchanged ? 56 : 0;
  EPDTablebaseMen men;
  men.white_king = (exchanged ? squares.black_king : squares.white_king) ^ turn;
  men.black_king = (exchanged ? squares.white_king : squares.black_king) ^ turn;
  men.count = layout.men;
  for (int m = 0; m < layout.men; m++) {
    men.man[m] = static_cast<uint8_t>(layout.man[layout.men - 1 - m] ^ (exchanged ? 8 : 0));
    men.square[m] = squares.man[layout.men - 1 - m] ^ turn;
  }
  men.active = side ^ (exchanged ? 1 : 0);
  return men;
}

TEST(Tablebases, MappedFilesGiveTheValuesOfTheFiles) {
  EPDMappedTablebases mapped;
  ASSERT_GT(mapped.Open(Shared().set.directory), 0);
  int checked = 0;
  for (int index = 0; index < EPD_TB_CLASSES; index++) {
    if (!Shared().Has(EPDClassName(index))) continue;
    EPDClassLayout layout;
    EPDLayoutOf(index, layout);
    for (int side = 0; side < 2; side++) {
      const std::vector<int16_t>& values = Shared().Values(EPDClassName(index), side);
      for (uint64_t i = side; i < layout.size; i += layout.size / 1500 + 1) {
        EPDClassSquares squares;
        EPDClassSquaresOf(layout, i, squares);
        if (values[i] == EPD_TB_NO_POSITION || EPDClassIndexOf(layout, squares) != i) continue;
        for (bool exchanged : {false, true}) {
          int16_t value = 12345;
          ASSERT_TRUE(mapped.Probe(MenOf(layout, i, side, exchanged), value))
              << EPDClassName(index) << " " << i;
          EXPECT_EQ(value, values[i]) << EPDClassName(index) << " index " << i << " side " << side
                                      << (exchanged ? " exchanged" : "");
          checked++;
        }
      }
    }
  }
  EXPECT_GT(checked, 10000);
  EXPECT_EQ(mapped.MostMen(), 2);  // KQKR, the largest class of the folder
}

TEST(Tablebases, MappedFilesLeaveOutMissingAndDamagedClasses) {
  const std::string folder = FreshFolder();
  for (const char* file : {"/KQK.tbw", "/KQK.tbb", "/KRK.tbw"})
    std::filesystem::copy_file(Shared().set.directory + file, folder + file);
  EPDClassLayout krk, kqk;
  EPDLayoutOf(EPDClassIndex("KRK"), krk);
  EPDLayoutOf(EPDClassIndex("KQK"), kqk);
  EPDMappedTablebases mapped;
  EXPECT_EQ(mapped.Open(folder), 1);  // KRK lacks its file for Black to move
  EXPECT_EQ(mapped.MostMen(), 1);
  int16_t value;
  uint64_t held = 0;  // the first index that stands for a position
  while (Shared().Values("KQK", 0)[held] == EPD_TB_NO_POSITION) held++;
  EXPECT_TRUE(mapped.Probe(MenOf(kqk, held, 0, false), value));
  EXPECT_FALSE(mapped.Probe(MenOf(krk, held, 0, false), value));
  // A file cut short is not mapped; nor is anything once closed.
  std::filesystem::resize_file(folder + "/KQK.tbb", std::filesystem::file_size(folder + "/KQK.tbb") - 2);
  EXPECT_EQ(mapped.Open(folder), 0);
  EXPECT_EQ(mapped.MostMen(), -1);
  EXPECT_FALSE(mapped.Probe(MenOf(kqk, held, 0, false), value));
  std::filesystem::remove_all(folder);
}

EPDPosition PositionOf(const EPDClassLayout& layout, uint64_t index, int side) {
  EPDClassSquares squares;
  EPDClassSquaresOf(layout, index, squares);
  EPDPosition pos;
  EPDClear(pos);
  pos.board[squares.white_king] = EPDMan(EPD_WHITE, EPD_KING);
  pos.board[squares.black_king] = EPDMan(EPD_BLACK, EPD_KING);
  for (int m = 0; m < layout.men; m++) pos.board[squares.man[m]] = layout.man[m];
  pos.active = static_cast<uint8_t>(side);
  EPDFindKings(pos);
  return pos;
}

// True when the side to move can force mate within n moves.
bool MatesWithin(const EPDPosition& pos, int n) {
  if (n == 0) return false;
  EPDMoveList list;
  EPDGenerateLegal(pos, list);
  for (int i = 0; i < list.count; i++) {
    EPDPosition next = pos;
    EPDExecute(next, list.moves[i]);
    EPDMoveList replies;
    EPDGenerateLegal(next, replies);
    if (replies.count == 0) {
      if (EPDInCheck(next, next.active)) return true;
      continue;
    }
    bool all = true;
    for (int j = 0; j < replies.count && all; j++) {
      EPDPosition after = next;
      EPDExecute(after, replies.moves[j]);
      all = MatesWithin(after, n - 1);
    }
    if (all) return true;
  }
  return false;
}

TEST(Tablebases, ShortMatesAgreeWithABruteForceSearch) {
  int checked = 0;
  for (const char* name : {"KQKR", "KBNK", "KBBK", "KPK", "KRK", "KPKP"}) {
    if (!Shared().Has(name)) continue;
    const int index = EPDClassIndex(name);
    EPDClassLayout layout;
    EPDLayoutOf(index, layout);
    const auto& tables = Shared().set.tables.at(index);
    for (int side = 0; side < 2; side++) {
      int sampled = 0;
      for (uint64_t i = 7; i < layout.size && sampled < 40; i += 997) {
        const int16_t v = tables[side][i];
        if (v == EPD_TB_NO_POSITION || v <= 0 || v < MateIn(3)) continue;
        const EPDPosition pos = PositionOf(layout, i, side);
        const int n = (32768 - v) / 2;
        if (n <= 2) {
          EXPECT_TRUE(MatesWithin(pos, n)) << name << " " << EPDEncodeFields(pos) << " mate in " << n;
        }
        EXPECT_FALSE(MatesWithin(pos, n - 1)) << name << " " << EPDEncodeFields(pos) << " mate in " << n;
        sampled++;
        checked++;
      }
    }
  }
  EXPECT_GT(checked, 30);
}

// A value of king and pawn against king and pawn is the best of the values its
// legal moves lead to, by the toolkit's own rules: after a double step the
// other side's en-passant capture is played out by the prober. Mates and
// stalemates are where the moves run out. Held for every position, this gives
// the true distances to mate (by induction on the distance); the test takes
// every position with a double step open (where an en-passant reply comes in)
// and every sixty-fourth of the others.
TEST(Tablebases, PawnEndingValuesFollowFromTheirMoves) {
  if (!Shared().Has("KPKP")) GTEST_SKIP() << "KPKP is made by the Release test run";
  const std::string& folder = Shared().set.directory;
  auto stored = [&](const EPDPosition& pos) {
    EPDClassSlot slot;
    EXPECT_TRUE(EPDClassSlotOf(pos, slot));
    const int16_t v = Shared().set.tables.at(slot.index)[slot.side][slot.position];
    EXPECT_NE(v, EPD_TB_NO_POSITION) << EPDEncodeFields(pos);
    return v;
  };
  EPDClassLayout layout;
  EPDLayoutOf(EPDClassIndex("KPKP"), layout);
  int checked = 0, failures = 0, steps_with_capture = 0;
  for (int side = 0; side < 2; side++) {
    const std::vector<int16_t>& values = Shared().Values("KPKP", side);
    for (uint64_t i = 0; i < layout.size && failures < 5; i++) {
      if (values[i] == EPD_TB_NO_POSITION) continue;
      const EPDPosition pos = PositionOf(layout, i, side);
      const int forward = side == EPD_WHITE ? 8 : -8;
      bool double_step = false;
      for (int sq = 0; sq < 64; sq++) {
        double_step |= pos.board[sq] == EPDMan(side, EPD_PAWN) &&
                       EPDRankOf(sq) == (side == EPD_WHITE ? 1 : 6) && !pos.board[sq + forward] &&
                       !pos.board[sq + 2 * forward];
      }
      if (!double_step && i % 64 != 0) continue;
      EPDMoveList list;
      EPDGenerateLegal(pos, list);
      int16_t best = list.count > 0 ? EPD_TB_NO_POSITION : EPDInCheck(pos, side) ? -32767 : 0;
      for (int m = 0; m < list.count; m++) {
        EPDPosition next = pos;
        EPDExecute(next, list.moves[m]);
        int16_t v = stored(next);
        EPDMoveList replies;
        replies.count = 0;
        if (list.moves[m].flags & EPD_MOVE_DOUBLE) EPDGenerateLegal(next, replies);
        for (int r = 0; r < replies.count; r++) {
          if (!(replies.moves[r].flags & EPD_MOVE_EN_PASSANT)) continue;
          const int16_t without = v;
          EXPECT_TRUE(EPDProbeTablebase(next, folder, v)) << EPDEncodeFields(next);
          steps_with_capture += v != without;
          break;
        }
        best = std::max(best, EPDValueFromMover(v));
      }
      checked++;
      if (values[i] != best) {
        failures++;
        ADD_FAILURE() << EPDEncodeFields(pos) << " holds " << values[i] << ", its moves give " << best;
      }
    }
  }
  EXPECT_GT(checked, 500000) << checked;
  EXPECT_GT(steps_with_capture, 1000);  // double steps whose value the capture changes
}

// Positions where an en-passant capture decides: a double step that would win
// or save but for the capture, and a capture that is the only resource.
TEST(Tablebases, EnPassantDecidesThesePawnEndings) {
  if (!Shared().Has("KPKP")) GTEST_SKIP() << "KPKP is made by the Release test run";
  struct Case {
    const char* fields;
    int outcome;  // 1 the side to move wins, 0 draws, -1 loses
    int without;  // the outcome with the en-passant target taken away, or 2 for none given
  };
  const Case cases[] = {
      // c4 would keep the pawn from the king on b1, but dxc3 e.p. and Kxc3 leave bare kings.
      {"8/8/8/8/3p4/3K4/2P5/1k6 w - -", 0, 2},
      // c5 would free the black pawn, but dxc6 e.p. queens first: Black is lost.
      {"3K4/2p3k1/8/3P4/8/8/8/8 b - -", -1, 2},
      // Only axb3 e.p. stops the b-pawn.
      {"8/8/8/8/pP6/8/8/K1k5 b - b3", 0, -1},
      // Only bxc3 e.p. wins: the pawn queens on c1 before White's.
      {"8/8/8/8/1pP5/8/4k3/K7 b - c3", 1, 0},
  };
  for (const Case& c : cases) {
    EPDRecord record;
    ASSERT_TRUE(EPDDecode(c.fields, record)) << c.fields;
    ASSERT_TRUE(EPDIsLegal(record.position)) << c.fields;
    int16_t v = 12345;
    ASSERT_TRUE(EPDProbeTablebase(record.position, Shared().set.directory, v)) << c.fields;
    EXPECT_EQ((v > 0) - (v < 0), c.outcome) << c.fields << " value " << v;
    if (c.without == 2) continue;
    record.position.ep = EPD_NO_SQUARE;
    ASSERT_TRUE(EPDProbeTablebase(record.position, Shared().set.directory, v)) << c.fields;
    EXPECT_EQ((v > 0) - (v < 0), c.without) << c.fields << " without the capture, value " << v;
  }
}

TEST(Tablebases, GeneratorProgramWritesTheNamedClasses) {
  const char* from_environment = std::getenv("MARLIX_TBGEN");
  const std::string program =
      from_environment ? from_environment
                       : (std::filesystem::path(ProgramPath()).parent_path() / "marlix-tbgen").string();
  const std::string folder = FreshFolder();
  const std::string command = program + " '" + folder + "' KRK > '" + folder + "/out'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(folder + "/KRK.tbw"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/KRK.tbb"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/KK.tbw"));  // reached by capturing the rook
  EXPECT_NE(ReadWholeFile(folder + "/out").find("KRK"), std::string::npos);
  EXPECT_NE(std::system((program + " '" + folder + "' KXK 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((program + " '" + folder + "/missing' KRK 2>/dev/null").c_str()), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
