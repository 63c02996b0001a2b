// A real UCI client from npm (node-uci) plays a game against the program's UCI
// mode, chess.js checking every move (tests/driver/uci_client.mjs). Runs when
// MARLIX_CHESSJS names a folder whose node_modules holds chess.js and node-uci;
// skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver/transcript_support.h"

TEST(UciClient, NodeUciPlaysAGameOfLegalMovesInTime) {
  const char* modules = std::getenv("MARLIX_CHESSJS");
  if (!modules || !std::filesystem::exists(std::string(modules) + "/node_modules/node-uci") ||
      !std::filesystem::exists(std::string(modules) + "/node_modules/chess.js")) {
    GTEST_SKIP() << "MARLIX_CHESSJS does not name a folder with node-uci and chess.js installed";
  }
  const std::string script = (std::filesystem::path(__FILE__).parent_path() / "uci_client.mjs").string();
  const std::string command = "node '" + script + "' '" + ProgramPath() + "' '" + modules + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}
