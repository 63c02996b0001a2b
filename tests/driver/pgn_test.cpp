/*
 * Checks how PGN tag lines are read into the global tag buffers and written back out, and which
 * strings count as a game result. The tag tests overwrite those shared buffers, so each copies the
 * old values first and restores them at its end. They use EXPECT, which carries on after a
 * failure, so the restore is still reached.
 */
#include "driver/pgn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/globals.h"

namespace {

TEST(PgnTags, OnlyTheTagNamedIsSet) {
  char* const tags[] = {tag_event, tag_site, tag_white, tag_white_elo, tag_black};
  std::vector<std::string> saved;
  for (char* tag : tags) saved.push_back(tag);
  for (char* tag : tags) std::strcpy(tag, "-");
  // Names that merely begin with a known tag, and tag names inside a value, must not set that tag.
  const std::vector<std::string> lines = {"[EventDate \"2020.01.01\"]",
                                          "[WhiteTitle \"GM\"]",
                                          "[BlackFideId \"123\"]",
                                          "[Site \"Event Hall, White Plains\"]",
                                          "[White \"Kim\"]",
                                          "[WhiteElo \"2700\"]",
                                          "[Black \"Lee, " + std::string(100, 'L') + "\"]",
                                          "[Event]",
                                          "[Event \"unclosed"};
  for (const std::string& line : lines) SetTagFromLine(line.c_str());
  EXPECT_STREQ(tag_event, "unclosed");
  EXPECT_STREQ(tag_site, "Event Hall, White Plains");
  EXPECT_STREQ(tag_white, "Kim");
  EXPECT_STREQ(tag_white_elo, "2700");
  // "Lee, " takes 5 characters and the terminator 1, leaving TAG_SIZE - 6 for the L's.
  EXPECT_EQ(std::string(tag_black), "Lee, " + std::string(TAG_SIZE - 6, 'L'));
  for (size_t i = 0; i < saved.size(); i++) std::snprintf(tags[i], TAG_SIZE, "%s", saved[i].c_str());
}

TEST(PgnTags, OnlyRealResultsEndTheMovetext) {
  for (const char* result : {"1-0", "0-1", "1/2-1/2", "*"}) EXPECT_STREQ(PgnResult(result), result);
  // The whole string must match: "1-0 {x}" starts with a result yet gives "*".
  for (const char* result : {"", "foo bar", "1/2", "1-0 {x}", "\xbd-\xbd"})
    EXPECT_STREQ(PgnResult(result), "*") << result;
}

TEST(PgnTags, QuotesAndBackslashesSurviveWritingAndReading) {
  const std::string saved = tag_white;
  // The final backslash, once escaped, stands right before the closing quote.
  std::snprintf(tag_white, TAG_SIZE, "%s", "Joe \"Hammer\" C:\\");
  FILE* out = std::tmpfile();
  WritePgnTags(out, "2024.01.02", "1-0");
  std::rewind(out);
  char line[256];
  std::string white_line;
  while (std::fgets(line, sizeof line, out))
    if (!std::strncmp(line, "[White ", 7)) white_line = line;
  std::fclose(out);
  EXPECT_EQ(white_line, "[White \"Joe \\\"Hammer\\\" C:\\\\\"]\n");
  // Cleared so that the match below can only come from reading the line.
  std::strcpy(tag_white, "-");
  SetTagFromLine(white_line.c_str());
  EXPECT_STREQ(tag_white, "Joe \"Hammer\" C:\\");
  std::snprintf(tag_white, TAG_SIZE, "%s", saved.c_str());
}

}  // namespace
