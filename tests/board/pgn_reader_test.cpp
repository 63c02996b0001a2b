// The PGN text reader: items of a game file, delimiters and comment words.
#include "board/pgn_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

FILE* GameFile(const std::string& text) {
  FILE* game = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), game);
  std::rewind(game);
  return game;
}

// The items of a game text: tags marked "tag:", results "result:" (only when
// asked for), moves as they are.
std::vector<std::string> Items(const std::string& text, bool with_results = false) {
  FILE* game = GameFile(text);
  std::vector<std::string> items;
  char buffer[256];
  for (;;) {
    const PgnItem item = NextPgnItem(game, buffer, sizeof buffer);
    if (item == PGN_END) break;
    if (item == PGN_RESULT && !with_results) continue;
    items.push_back((item == PGN_TAG ? "tag:" : item == PGN_RESULT ? "result:" : "") + std::string(buffer));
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

// Only the exact markers end a game; "1-0!" and "2-0" are passed over.
TEST(PgnReader, ResultsAreTheirOwnItems) {
  EXPECT_EQ(Items("1. e4 e5 1-0\n[Event \"next\"]\n1. d4 1/2-1/2 0-1 * 1-0! 2-0", true),
            (std::vector<std::string>{"e4", "e5", "result:1-0", "tag:[Event \"next\"]", "d4", "result:1/2-1/2",
                                      "result:0-1", "result:*"}));
}

TEST(PgnReader, DelimitersNeedNoBlanksAndHideNothingOfTheMainLine) {
  const std::vector<std::string> main_line = {"e4", "e5", "Nf3"};
  const struct {
    const char* name;
    std::string text;
  } kCases[] = {
      {"semicolon inside a comment", "1. e4 {best; by far} e5 2. Nf3 *"},
      {"bracket inside a variation's comment", "1. e4 (1. d4 {threat )} d5 2. c4) e5 2. Nf3"},
      {"open bracket inside a variation's comment", "1. e4 (1. d4 {see (2)} d5) e5 2. Nf3 1-0"},
      {"semicolon comment inside a variation", "1. e4 (1. d4 ; a ) here\n d5) e5 2. Nf3"},
      {"glued comment and variation", "1.e4{good}e5 2.Nf3(2.Nc3)"},
      {"move before a semicolon", "1. e4 e5;note\n2. Nf3"},
      {"blank lines, returns and NUL bytes", std::string("1. e4\r\n\r\n\0e5\0 2. Nf3\r\n", 22)},
      {"deeply nested variation",
       "1. e4 " + std::string(5000, '(') + "d4" + std::string(5000, ')') + " e5 2. Nf3"},
      {"very long comment and glyph",
       "1. e4 $" + std::string(100000, '9') + " e5 2. Nf3 {" + std::string(100000, 'y') + "}"},
  };
  for (const auto& test : kCases) EXPECT_EQ(Items(test.text), main_line) << test.name;
  // A long word is kept cut to the buffer, and reading goes on after it.
  EXPECT_EQ(Items("e4 " + std::string(100000, 'x') + " e5"),
            (std::vector<std::string>{"e4", std::string(255, 'x'), "e5"}));
  // Whatever is never closed runs to the end of the file.
  EXPECT_EQ(Items("1. e4 {never closed e5 2. Nf3"), (std::vector<std::string>{"e4"}));
  EXPECT_EQ(Items("1. e4 (1. d4 ((( e5 2. Nf3"), (std::vector<std::string>{"e4"}));
  EXPECT_EQ(Items(""), std::vector<std::string>{});
  EXPECT_EQ(Items(std::string("\0\0\0", 3)), std::vector<std::string>{});
}

// Escape lines ("%" to the end of the line) are passed over whole; a tag ends at
// its closing bracket, outside its quoted value, and the moves after it on the
// same line are read.
TEST(PgnReader, EscapeLinesAndTagsSharingALineWithMoves) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> items;
  } kCases[] = {
      {"escape line", "% d4 d5 from a database\n1. e4 e5\n%c4\n2. Nf3", {"e4", "e5", "Nf3"}},
      {"tags and moves on one line",
       "[Event \"one\"] [Result \"1-0\"] 1. e4 e5",
       {"tag:[Event \"one\"]", "tag:[Result \"1-0\"]", "e4", "e5"}},
      {"bracket and escaped quote in a value",
       "[Event \"a ] \\\" ]\"] Nf3",
       {"tag:[Event \"a ] \\\" ]\"]", "Nf3"}},
      {"unclosed tag keeps its line", "[Event \"open\nd4", {"tag:[Event \"open", "d4"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Items(c.text), c.items) << c.name;
}

TEST(PgnReader, CommentWordsEndAtTheClosingBrace) {
  FILE* game = GameFile("{Nf3 d4}e5 {}Nc6");
  char word[256];
  ASSERT_EQ(std::fgetc(game), '{');
  std::vector<std::string> words;
  while (NextCommentWord(game, word, sizeof word)) words.push_back(word);
  EXPECT_EQ(words, (std::vector<std::string>{"Nf3", "d4"}));
  ASSERT_EQ(NextPgnItem(game, word, sizeof word), PGN_MOVE);
  EXPECT_STREQ(word, "e5");
  ASSERT_EQ(std::fgetc(game), ' ');
  ASSERT_EQ(std::fgetc(game), '{');
  EXPECT_FALSE(NextCommentWord(game, word, sizeof word));
  ASSERT_EQ(NextPgnItem(game, word, sizeof word), PGN_MOVE);
  EXPECT_STREQ(word, "Nc6");
  std::fclose(game);
}

}  // namespace
