// Server commentary and the thinking line, by kind and level.
#include <gtest/gtest.h>

#include <string>

#include "driver/console_report.h"
#include "driver/globals.h"
#include "search/report.h"

namespace {

struct Levels {
  int kibitz;
  int whisper;
  int ics;
  int post;
  int channel;
};

// Sets the global levels before the call and clears them afterwards, so a level given as 0 in the
// next row is really off. The console reporter stays installed on return.
std::string Commentary(const Levels& levels, int type, int depth, int time, int value, unsigned nodes, int flag,
                       const char* text) {
  kibitz_level = levels.kibitz;
  whisper_level = levels.whisper;
  TheConsoleReporter().SetForm(false, levels.ics != 0);
  post_mode = levels.post;
  channel_number = levels.channel;
  InstallReporter(&TheConsoleReporter());
  testing::internal::CaptureStdout();
  PrintCommentary(type, depth, time, value, nodes, flag, text);
  const std::string printed = testing::internal::GetCapturedStdout();
  kibitz_level = whisper_level = post_mode = channel_number = 0;
  TheConsoleReporter().SetForm(false, false);
  return printed;
}

TEST(PrintCommentary, PrintsTheLinesEachLevelAsksFor) {
  struct {
    Levels levels;
    int type;
    unsigned nodes;
    // In thousandths of a pawn for a score, so 1500 prints as +1.500, while the post row shows 250
    // as 25. In the type 1 rows it is a number of moves: 3 gives a kibitz of mate, -3 a whisper of
    // being mated, though only the kibitz level is set.
    int value;
    // Its meaning depends on the type: 100 in a type 2 row prints as cpu 100%, and 1 in the type 6
    // row adds the plus sign and the re-searching note.
    int flag;
    const char* expected;
  } const cases[] = {
      // A small search still reports its depth and score, but not its line.
      {{2, 0, 0, 0, 0}, 2, 4000, 1500, 100, "kibitz depth 7; score +1.500; nodes 4000; nps 4000; cpu 100%\n"},
      {{3, 0, 0, 0, 0},
       2,
       6000,
       1500,
       100,
       "kibitz depth 7; score +1.500; nodes 6000; nps 6000; cpu 100%\nkibitz pv: e4 e5\n"},
      {{0, 3, 0, 0, 0}, 3, 6000, 0, 0, "whisper pv: e4 e5\n"},
      {{0, 3, 0, 0, 5}, 3, 6000, 0, 0, "tell 5 pv: e4 e5\n"},
      {{0, 3, 1, 0, 0}, 3, 6000, 0, 0, "*whisper pv: e4 e5\n"},
      {{1, 0, 0, 0, 0}, 1, 0, 3, 0, "kibitz mate in 3 moves.\n\n"},
      {{1, 0, 0, 0, 0}, 1, 0, -3, 0, "whisper mated in 3 moves.\n\n"},
      {{0, 5, 0, 0, 0}, 5, 6000, 250, 0, "whisper d7->   1.00 +0.250  e4 e5\n"},
      {{6, 0, 0, 0, 0}, 6, 6000, 250, 1, "kibitz d7+   1.00 >(+0.250)  e4 e5 <re-searching>\n"},
      {{0, 0, 0, 1, 0}, 3, 6000, 250, 0, "\t 7     25     100   6000  e4 e5\n"},
      {{0, 0, 0, 0, 0}, 2, 6000, 250, 0, ""},
  };
  for (const auto& c : cases) {
    // Depth 7 and time 100 are shared by the rows. The time counts hundredths of a second, so it
    // prints as 1.00 and 6000 nodes give nps 6000.
    EXPECT_EQ(Commentary(c.levels, c.type, 7, 100, c.value, c.nodes, c.flag, " e4 e5"), c.expected)
        << "type " << c.type;
  }
}

}  // namespace
