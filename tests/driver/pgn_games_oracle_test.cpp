// The annotated games of the tests' data read back game by game through "read"
// and "savegame", checked with chess.js (tests/driver/pgn_games_oracle.mjs). Runs
// when MARLIX_CHESSJS names a folder whose node_modules holds chess.js; skipped
// otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver/transcript_support.h"

TEST(PgnGamesOracle, AnnotatedGamesReadBackGameByGame) {
  const char* modules = std::getenv("MARLIX_CHESSJS");
  if (!modules || !std::filesystem::exists(std::string(modules) + "/node_modules/chess.js")) {
    GTEST_SKIP() << "MARLIX_CHESSJS does not name a folder with chess.js installed";
  }
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  const std::string script = (here / "pgn_games_oracle.mjs").string();
  const std::string games = (here.parent_path() / "data" / "annotated_games.pgn").string();
  const std::string command = "node '" + script + "' '" + ProgramPath() + "' '" + modules + "' '" + games + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}
