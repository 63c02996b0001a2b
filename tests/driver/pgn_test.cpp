#include "driver/pgn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(const char* text) {
  FILE* game = std::tmpfile();
  std::fputs(text, game);
  std::rewind(game);
  std::vector<std::string> items;
  char buffer[256];
  for (;;) {
    const PgnItem item = NextPgnItem(game, buffer, sizeof buffer);
    if (item == PGN_END) break;
    items.push_back((item == PGN_TAG ? "tag:" : "") + std::string(buffer));
  }
  std::fclose(game);
  return items;
}

TEST(PgnReader, PassesOverEverythingButTagsAndMoves) {
  const std::vector<std::string> expected = {
      "tag:[Event \"Casual game\"]", "e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "0-0", "Nf6"};
  EXPECT_EQ(Items("[Event \"Casual game\"]\n"
                  "1. e4 {a comment { over\ntwo lines} e5 (1... c5 2. Nf3 (2. c3) d6) 2.Nf3!? $1\n"
                  "Nc6; the rest of this line is a comment Bxc6\n"
                  "3. Bb5 a6?! 4. 0-0 4... Nf6 1-0\n"),
            expected);
  EXPECT_EQ(Items("1. d4 exit d5"), (std::vector<std::string>{"d4"}));
}

}  // namespace
