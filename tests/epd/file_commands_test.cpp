// Search values as EPD ce values, and epdenum's counts against the engine's perft.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/perft.h"
#include "board/position.h"
#include "board/test_support.h"
#include "driver/transcript_support.h"
#include "epd/glue.h"
#include "epd/search_bridge.h"
#include "epdkit/epd_record.h"

namespace {

// Checks the scale that turns search values into EPD centipawns, then the move counts that epdenum
// writes for six positions. The second test runs the command inside the test process, reads its
// output file back record by record, and recomputes each count with the board code's perft.
// Records are matched to positions by order alone.
TEST(EpdCentipawns, MatesAndPawnValues) {
  // The distance from 262144 is counted in plies: 2 gives 32767 - 1, and 6 gives 32767 - 5, as
  // mate in three takes five plies. For the mated side a distance of 4 stays 4.
  EXPECT_EQ(EpdCentipawns(262142), 32766);             // mate in one
  EXPECT_EQ(EpdCentipawns(262144 - 6), 32762);         // mate in three
  EXPECT_EQ(EpdCentipawns(-(262144 - 4)), 4 - 32767);  // mated in two
  // Ordinary values shrink by ten and lose the remainder towards zero, so -1234 gives -123 and not
  // -124.
  EXPECT_EQ(EpdCentipawns(1234), 123);
  EXPECT_EQ(EpdCentipawns(-1234), -123);
  EXPECT_EQ(EpdCentipawns(0), 0);
}

TEST(EpdEnumerate, CountsAgreeWithTheEnginePerft) {
  const char* positions[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
  };
  const std::string folder = FreshFolder();
  {
    std::ofstream in(folder + "/in.epd");
    for (const char* p : positions) in << p << "\n";
  }
  // EpdDispatch prints to this process's own standard output, so the total can be checked only by
  // capturing it.
  testing::internal::CaptureStdout();
  const int result = EpdDispatch(("epdenum 3 " + folder + "/in.epd " + folder + "/out.epd").c_str());
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_EQ(result, 1) << output;
  std::ifstream out(folder + "/out.epd");
  std::string line;
  uint64_t sum = 0;
  for (const char* p : positions) {
    ASSERT_TRUE(std::getline(out, line));
    EPDRecord record;
    ASSERT_TRUE(EPDDecode(line.c_str(), record));
    const EPDOperation* acn = EPDFindOperation(record, "acn");
    ASSERT_NE(acn, nullptr);
    // The engine's perft sums every level: the leaves are the difference of two depths.
    uint64_t levels[2];
    // From the initial position depth 2 sums 20 + 400 = 420 and depth 3 sums 420 + 8902 = 9322;
    // the difference, 8902, is the count at depth 3.
    for (int d = 2; d <= 3; d++) {
      SetPosition(p);
      // Perft starts at ply 1, while the castling and en passant state of the new position is at
      // ply 0.
      ply_state[1] = ply_state[0];
      total_moves = 0;
      Perft(BoardState, 1, d, side_to_move);
      levels[d - 2] = total_moves;
    }
    EXPECT_EQ(std::stoull(acn->operands[0].text), levels[1] - levels[0]) << p;
    sum += levels[1] - levels[0];
  }
  EXPECT_EQ(output, "Enumeration to depth 3 totals " + std::to_string(sum) + "\n");
}

}  // namespace
