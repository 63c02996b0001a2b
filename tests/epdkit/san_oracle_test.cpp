// The toolkit's SAN against chess.js, an independent rules library: positions
// from random games, where every legal move's SAN must equal chess.js's and
// every chess.js SAN must decode to a move that encodes back the same. Runs
// when MARLIX_CHESSJS names a folder whose node_modules holds chess.js.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/transcript_support.h"
#include "epdkit/epd_moves.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_rules.h"
#include "epdkit/epd_san.h"

TEST(SanOracle, ToolkitSanAgreesWithChessJs) {
  const char* modules = std::getenv("MARLIX_CHESSJS");
  if (!modules || !std::filesystem::exists(std::string(modules) + "/node_modules/chess.js")) {
    GTEST_SKIP() << "MARLIX_CHESSJS does not name a folder with chess.js installed";
  }
  std::mt19937 random(777);
  std::vector<EPDPosition> positions;
  for (int game = 0; game < 30; game++) {
    EPDPosition pos;
    EPDSetInitial(pos);
    for (int ply = 0; ply < 160; ply++) {
      EPDMoveList list;
      EPDGenerateLegal(pos, list);
      if (list.count == 0 || EPDIsInsufficient(pos)) break;
      // chess.js keeps an en-passant target only when a capture can use it.
      EPDPosition kept = pos;
      bool capture = false;
      for (int i = 0; i < list.count; i++) capture |= (list.moves[i].flags & EPD_MOVE_EN_PASSANT) != 0;
      if (!capture) kept.ep = EPD_NO_SQUARE;
      positions.push_back(kept);
      int pick = static_cast<int>(random() % list.count);
      for (int i = 0; i < list.count && random() % 2 == 0; i++) {
        if (list.moves[i].promotion || list.moves[i].captured) pick = i;
      }
      EPDExecute(pos, list.moves[pick]);
    }
  }
  const std::string folder = FreshFolder();
  {
    std::ofstream file(folder + "/positions");
    for (const EPDPosition& pos : positions) file << EPDEncodeFields(pos) << "\n";
  }
  const std::string script = (std::filesystem::path(__FILE__).parent_path() / "san_oracle.mjs").string();
  const std::string command =
      "node '" + script + "' '" + modules + "' '" + folder + "/positions' '" + folder + "/moves'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream answers(folder + "/moves");
  std::string line;
  size_t checked = 0;
  for (const EPDPosition& pos : positions) {
    ASSERT_TRUE(std::getline(answers, line));
    std::vector<std::string> theirs, ours;
    std::istringstream words(line);
    for (std::string w; words >> w;) theirs.push_back(w);
    EPDMoveList list;
    EPDGenerateLegal(pos, list);
    for (int i = 0; i < list.count; i++) ours.push_back(EPDEncodeSan(pos, list.moves[i]));
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(ours, theirs) << EPDEncodeFields(pos);
    for (const std::string& san : theirs) {
      EPDMove move;
      ASSERT_TRUE(EPDDecodeSan(pos, san.c_str(), move)) << san << " in " << EPDEncodeFields(pos);
      EXPECT_EQ(EPDEncodeSan(pos, move), san);
    }
    checked++;
  }
  EXPECT_GT(checked, 1000u);
  std::filesystem::remove_all(folder);
}
