// Game annotation: the dialogue, the ".can" file and what the comments cover.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/annotate.h"
#include "driver/interpreter.h"
#include "driver/transcript_support.h"
#include "search/search_fixture.h"

namespace {

// Black's 2...Ke7 walks into mate; 3.Qxe5# is forced.
constexpr const char* kGame =
    "[Event \"Blitz\"]\n[White \"Alice\"]\n[Black \"Bob\"]\n[Result \"1-0\"]\n\n"
    "{An opening comment e5} 1. e4 {Nf3} e5 2. Qh5 (2. Nf3 Nc6) 2... Ke7 $4 3. Qxe5# 1-0\n";

class Annotate : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    saved_tags_ = {tag_event, tag_site, tag_date, tag_white, tag_black, tag_result};
    folder_ = FreshFolder();
    game_ = folder_ + "/game.pgn";
    WriteWholeFile(game_, kGame);
  }
  void TearDown() override {
    // The game's tags replace the program's; later tests see the defaults again.
    char* const tags[] = {tag_event, tag_site, tag_date, tag_white, tag_black, tag_result};
    for (size_t i = 0; i < saved_tags_.size(); i++)
      std::snprintf(tags[i], TAG_SIZE, "%s", saved_tags_[i].c_str());
    command_source = stdin;
    std::filesystem::remove_all(folder_);
    SearchTest::TearDown();
  }
  // Answers the dialogue with answers (the file name is prepended) and returns
  // the annotated file; the console output is kept in output.
  std::string Run(const std::string& answers, const std::string& name = "") {
    FILE* input = std::tmpfile();
    std::fputs(((name.empty() ? game_ : name) + "\n" + answers).c_str(), input);
    std::rewind(input);
    command_source = input;
    testing::internal::CaptureStdout();
    ExecuteCommand("annotate");
    output = testing::internal::GetCapturedStdout();
    command_source = stdin;
    std::fclose(input);
    return ReadWholeFile(game_ + ".can");
  }
  std::vector<std::string> saved_tags_;
  std::string folder_;
  std::string game_;
  std::string output;
};

// The lines of text that follow the line starting with head, up to the next
// move line.
std::string CommentsAfter(const std::string& text, const std::string& head) {
  const size_t start = text.find(head);
  if (start == std::string::npos) return "<no " + head + ">";
  size_t at = text.find('\n', start) + 1;
  std::string comments;
  while (at < text.size() && text.compare(at, 16, std::string(16, ' ')) == 0) {
    const size_t end = text.find('\n', at) + 1;
    comments += text.substr(at, end - at);
    at = end;
  }
  return comments;
}

TEST_F(Annotate, OnlyBlacksBlunderIsCommented) {
  const std::string can = Run("b\n1\n2.5\n0.02\n");
  EXPECT_EQ(can.substr(0, can.find("\n  1.")),
            "[Event \"Blitz\"]\n[Site \"" + std::string(tag_site) +
                "\"]\n[Date \"????.??.??\"]\n[Round \"1\"]\n"
                "[White \"Alice\"]\n[WhiteElo \"\"]\n[Black \"Bob\"]\n[BlackElo \"\"]\n[Result \"1-0\"]\n"
                "[Annotator \"Marlix v0.1\"]\n{annotating only black moves.}\n"
                "{using a scoring margin of +2.500 pawns.}\n{search time limit is   0.02}\n")
      << can;
  // The suggestion after White's first move is searched although White's moves
  // are not annotated; Black's reply then goes on its own line.
  const std::string first = CommentsAfter(can, "  1.    e4\n");
  EXPECT_EQ(first.rfind("                {suggested ", 0), 0u) << can;
  EXPECT_NE(first.find(" Nf3"), std::string::npos) << can;
  EXPECT_NE(can.find("\n  1.   ...    e5\n  2.   Qh5   Ke7\n"), std::string::npos) << can;
  // The played line ends in mate; the better line does not start with Ke7.
  const std::string blunder = CommentsAfter(can, "  2.   Qh5   Ke7\n");
  ASSERT_NE(blunder.find('\n'), std::string::npos) << can;
  const std::string played = blunder.substr(0, blunder.find('\n'));
  const std::string better = blunder.substr(blunder.find('\n') + 1);
  EXPECT_NE(played.find(":-Mat01 Ke7 Qxe5#}"), std::string::npos) << can;
  EXPECT_EQ(better.rfind("                {", 0), 0u) << can;
  EXPECT_EQ(better.find(" Ke7"), std::string::npos) << can;
  EXPECT_EQ(can.substr(can.size() - 11), "  3. Qxe5#\n") << can;
  EXPECT_EQ(CommentsAfter(can, "  3. Qxe5#"), "");
  // Only Black's two moves were searched over all legal moves.
  size_t searches = 0;
  for (size_t at = output.find("Searching all legal moves."); at != std::string::npos;
       at = output.find("Searching all legal moves.", at + 1))
    searches++;
  EXPECT_EQ(searches, 2u);
  EXPECT_EQ(fixed_move_time, 0);
  EXPECT_EQ(annotation_active, 0);
  EXPECT_EQ(fixed_draw_score, 0);
}

TEST_F(Annotate, NegativeMarginCommentsEveryMoveInRange) {
  // From move 2 on, both sides, two alternatives: move 1 is replayed plainly.
  const std::string can = Run("wb\n2\n-1\n0.02 2\n");
  EXPECT_NE(can.find("{annotating both black and white moves.}\n{using a scoring margin of -1.000 pawns.}\n"),
            std::string::npos);
  EXPECT_NE(can.find("  1.    e4\n                {suggested "), std::string::npos) << can;
  EXPECT_NE(can.find("  1.   ...    e5\n  2.   Qh5\n                {"), std::string::npos) << can;
  EXPECT_NE(CommentsAfter(can, "  2.   ...   Ke7\n"), "") << can;
  // With two alternatives the played move's line and another line appear even
  // where the program agrees with the move played.
  const std::string last = CommentsAfter(can, "  3. Qxe5#\n");
  EXPECT_NE(last.find(" Qxe5#}"), std::string::npos) << can;
}

TEST_F(Annotate, RangeEndsTheReplay) {
  const std::string can = Run("w\n1-1\n0\n0.02\n");
  EXPECT_NE(can.find("{annotating only white moves.}"), std::string::npos);
  EXPECT_NE(can.find("    e5\n"), std::string::npos) << can;
  EXPECT_EQ(can.find("Qh5"), std::string::npos) << can;
}

TEST_F(Annotate, MarksAndWordsOfTheGameFileAreNoMoves) {
  // "both" would read as Bh6 before White's third move; "Nc6!?" is Nc6.
  WriteWholeFile(game_, "1. e4 e5 2. d4 exd4 3. Nf3 {both sides develop} Nc6!? 4. Bc4 $1 *\n");
  const std::string can = Run("wb\n9\n0\n0.02\n");
  EXPECT_NE(can.find("  3.   Nf3   Nc6\n  4.   Bc4\n"), std::string::npos) << can;
  EXPECT_EQ(can.find("{suggested"), std::string::npos) << can;
}

TEST_F(Annotate, EachSuggestedMoveIsSearchedOnce) {
  // The comment needs no blanks around it; the move after it is still read.
  WriteWholeFile(game_, "1. e4{Nf3 Nf3, d4 Nf3!}e5 2. Nf3 *\n");
  const std::string can = Run("b\n1\n0\n0.02\n");
  size_t suggested = 0;
  for (size_t at = can.find("{suggested "); at != std::string::npos; at = can.find("{suggested ", at + 1))
    suggested++;
  EXPECT_EQ(suggested, 2u) << can;
  EXPECT_NE(can.find("  1.   ...    e5\n"), std::string::npos) << can;
  EXPECT_NE(can.find("  2.   Nf3"), std::string::npos) << can;
}

TEST_F(Annotate, OutOfRangeAnswersAreBounded) {
  // The most negative count lists every legal move of the position, and a margin
  // of any size leaves the sums of scores in range.
  Run("w\n1-1\n1e12\n0.01 -2147483648\n");
  size_t searches = 0;
  for (size_t at = output.find("Searching all legal moves."); at != std::string::npos;
       at = output.find("Searching all legal moves.", at + 1))
    searches++;
  EXPECT_EQ(searches, 20u) << output;
  EXPECT_EQ(output.find("Searching only the move played"), std::string::npos) << output;
}

TEST_F(Annotate, UnusableInputStopsCleanly) {
  Run("", folder_ + "/missing.pgn");
  EXPECT_NE(output.find("unable to open " + folder_ + "/missing.pgn for input\n"), std::string::npos) << output;
  Run("", folder_ + "/nofolder/missing.pgn");
  EXPECT_NE(output.find("for input\n"), std::string::npos);
  // The input ends, or the time is no time: nothing is annotated, no file kept.
  for (const char* answers : {"w\n1\n", "w\n1\n0\nabc\n"}) {
    EXPECT_EQ(Run(answers), "") << answers;
    EXPECT_NE(output.find("annotate: nothing annotated\n"), std::string::npos) << answers;
    EXPECT_FALSE(std::filesystem::exists(game_ + ".can"));
  }
  EXPECT_NE(output.find("the time per move must be at least 0.01 seconds"), std::string::npos);
  // A game file whose ".can" cannot be created.
  std::filesystem::create_directory(game_ + ".can");
  Run("w\n1\n0\n0.02\n");
  EXPECT_NE(output.find("unable to open " + game_ + ".can for output\n"), std::string::npos) << output;
}

}  // namespace
