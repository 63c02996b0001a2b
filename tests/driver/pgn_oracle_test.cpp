// The program's SAN and savegame output checked against chess.js, an independent
// rules library, over random games (tests/driver/pgn_oracle.mjs). Runs when
// MARLIX_CHESSJS names a folder whose node_modules holds chess.js
// (npm install --prefix <folder> chess.js); skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver/transcript_support.h"

TEST(PgnOracle, SanAndSavegameAgreeWithChessJs) {
  const char* modules = std::getenv("MARLIX_CHESSJS");
  if (!modules || !std::filesystem::exists(std::string(modules) + "/node_modules/chess.js")) {
    GTEST_SKIP() << "MARLIX_CHESSJS does not name a folder with chess.js installed";
  }
  const std::string script = (std::filesystem::path(__FILE__).parent_path() / "pgn_oracle.mjs").string();
  const std::string command = "node '" + script + "' '" + ProgramPath() + "' '" + modules + "' 60";
  EXPECT_EQ(std::system(command.c_str()), 0);
}
