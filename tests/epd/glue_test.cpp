// The position bridge in both directions, and epdcert reading generated
// tablebase files through the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/position.h"
#include "board/repetition.h"
#include "board/test_support.h"
#include "book/book.h"
#include "driver/globals.h"
#include "driver/transcript_support.h"
#include "epd/bridge.h"
#include "epd/glue.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_tbclass.h"
#include "epdkit/epd_tbgen.h"
#include "epdkit/epd_tbprobe.h"
#include "search/iterate.h"
#include "search/killers.h"
#include "search/worker.h"

namespace {

// Exercises the bridge between the EPD kit's position and the engine's board, then the commands
// built on it. The shared state is glue_position: SetKit fills it from text for copies to the
// board, and the opposite copy is read back from it. The tablebase test generates real files and
// lets the program report on them in a separate process, while the dispatch test calls the command
// layer directly and compares its exact output.
void SetKit(const char* fields) {
  EPDRecord record;
  ASSERT_TRUE(EPDDecode(fields, record)) << fields;
  glue_position = record.position;
}

// Dirties the ordering tables, repetition counts and game flags first, so that each zero found
// after the copy proves a reset and not a value that was zero all along.
TEST(EpdBridge, PositionFromTheKitForgetsTheOldOne) {
  SetPosition(kStartFen);
  ClassicOrdering& ordering = MainWorker().classic;
  ordering.killer_first[3] = 77;
  ordering.killer_second_count[64] = 5;
  ordering.history_score[1][100] = 9;
  repetition_fill[0] = repetition_fill[1] = 3;
  moves_since_book = 4;
  game_over = 1;
  // The text grants White the king side only and Black both sides, which the board holds as 1 and
  // 3: bit 1 is the king side and bit 2 the queen side. The d6 square survives because the pawn on
  // e5 can take there.
  SetKit("r3k2r/8/8/3pP3/8/8/8/4K2R w Kkq d6 hmvc 7; fmvn 31;");
  CopyPositionFromKit();
  EXPECT_EQ(side_to_move, 1);
  EXPECT_EQ(full_move_number, 31);
  EXPECT_EQ(ply_state[0].fifty_count, 7);
  EXPECT_EQ(ply_state[0].white_castle_rights, 1);
  EXPECT_EQ(ply_state[0].black_castle_rights, 3);
  EXPECT_EQ(ply_state[0].ep_target_square, D6);
  EXPECT_EQ(BoardState.board[E5], PAWN);
  EXPECT_EQ(BoardState.board[D5], -PAWN);
  EXPECT_EQ(BoardState.board[A8], -ROOK);
  EXPECT_EQ(ordering.killer_first[3], 0u);
  EXPECT_EQ(ordering.killer_second_count[64], 0);
  EXPECT_EQ(ordering.history_score[1][100], 0);
  EXPECT_EQ(repetition_fill[0] + repetition_fill[1], 0);
  EXPECT_EQ(moves_since_book, 0);
  EXPECT_EQ(game_over, 0);
}

TEST(EpdBridge, FlagsTheBoardCannotHoldAreDropped) {
  EnsureTables();
  // No rook on h1 for White's king side, and no pawn that could take on e6.
  SetKit("4k3/8/8/4p3/8/8/8/R3K3 w KQ e6");
  CopyPositionFromKit();
  // Of KQ only the queen side, bit 2, has its rook at home on a1.
  EXPECT_EQ(ply_state[0].white_castle_rights, 2);
  EXPECT_EQ(ply_state[0].ep_target_square, 0);
}

// Rights are stored as a number that may be negative once a side has castled. Here -4 must yield
// no letters for White, even though king and rooks stand on their home squares, and 2 yields just
// q for Black.
TEST(EpdBridge, PositionToTheKitKeepsOnlyRightsStillHeld) {
  SetPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq");
  ply_state[0].white_castle_rights = -4;  // castled
  ply_state[0].black_castle_rights = 2;
  ply_state[0].fifty_count = 12;
  full_move_number = 20;
  // The side to move comes from the call and not from the position text: that said w, and the
  // encoded fields say b.
  CopyPositionToKit(0, 0);
  EXPECT_EQ(EPDEncodeFields(glue_position), "r3k2r/8/8/8/8/8/8/R3K2R b q -");
  // The encoded text has four fields and leaves out both counters, so they are checked on the
  // position itself.
  EXPECT_EQ(glue_position.hmvc, 12);
  EXPECT_EQ(glue_position.fmvn, 20);
}

TEST(EpdCert, ValuesFromTablebaseFilesOfTheDirectory) {
  const std::string folder = FreshFolder();
  EPDTablebaseSet set;
  set.directory = folder;
  std::vector<EPDGenerationReport> reports;
  // KPK brings the classes its promotions and captures reach: six classes, twelve files.
  for (const char* name : {"KQK", "KPK"})
    ASSERT_TRUE(EPDEnsureTablebase(set, EPDClassIndex(name), false, reports));
  struct Case {
    const char* setboard;
    const char* fields;
    std::vector<std::string> lines;
  };
  // Reads a value straight from the generated files, so the expected numbers below come from the
  // same data that the program will probe. The files must therefore exist before the first call.
  auto value_of = [&](const char* fields) {
    EPDRecord record;
    EPDDecode(fields, record);
    int16_t v = 0;
    EXPECT_TRUE(EPDProbeTablebase(record.position, folder, v)) << fields;
    return v;
  };
  const int16_t win = value_of("8/8/8/3k4/8/8/8/KQ6 w - -");
  const int16_t loss = value_of("8/8/8/3k4/8/8/8/KQ6 b - -");
  ASSERT_GT(win, 30720);
  ASSERT_LT(loss, 0);
  // Values turn into moves by halving the distance in plies, rounded to suit each side: 32766
  // gives (32768 - 32766) / 2 = 1, mate in one, and -32763 gives (-32763 + 32767) / 2 = 2, mated
  // in two.
  const int n_win = (32768 - win) / 2, n_loss = (loss + 32767) / 2;
  // Three probes in one run: a win with White to move, the same board lost with Black to move, and
  // a rook's pawn whose queening corner the black king holds, which is a draw.
  const std::string input =
      "setboard 8/8/8/3k4/8/8/8/KQ6 w\nepdcert\nsetboard 8/8/8/3k4/8/8/8/KQ6 b\nepdcert\n"
      "setboard k7/8/8/8/8/8/P7/7K w\nepdcert\nquit\n";
  WriteWholeFile(folder + "/input", input);
  const RunResult run = RunProgram(folder, "tbpath=" + folder, folder + "/input");
  EXPECT_NE(run.output.find("12 tablebase file(s) found in the " + folder + " directory."), std::string::npos)
      << run.output;
  const std::string located = "The position score was located in a tablebase file.\n";
  EXPECT_NE(run.output.find(located + "White can mate in " + std::to_string(n_win) +
                            " moves.\nCentipawn evaluation: " + std::to_string(win) + "\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(located + "Black can be mated in " + std::to_string(n_loss) +
                            " moves.\nCentipawn evaluation: " + std::to_string(loss) + "\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(located + "The position is a draw with best play.\nCentipawn evaluation: 0\n"),
            std::string::npos)
      << run.output;

  // A class file cut short, as by a write that did not finish: said at start-up
  // and when probed, not counted, and no value is read from it.
  std::filesystem::resize_file(folder + "/KQK.tbw", 4096);
  // The same input again, so any difference from the first run is due to the shortened file.
  const RunResult cut = RunProgram(folder, "tbpath=" + folder, folder + "/input");
  const std::string damaged =
      "tablebase file " + folder + "/KQK.tbw is damaged (4096 bytes, where its class needs 81952); not used.\n";
  EXPECT_NE(cut.output.find(damaged + "11 tablebase file(s) found in the " + folder + " directory."),
            std::string::npos)
      << cut.output;
  // The White to move probe needs the shortened file, so the complaint is repeated and no value is
  // given.
  EXPECT_NE(cut.output.find(damaged + "No certain evaluation is available.\n"), std::string::npos)
      << cut.output;
  // Each side to move has its own file, so the Black to move probe still finds its answer in
  // KQK.tbb.
  EXPECT_NE(cut.output.find(located + "Black can be mated in " + std::to_string(n_loss)), std::string::npos)
      << cut.output;
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// A wrong word count prints the command's own message followed by the general fault line, and
// returns 0. Output is compared whole, so extra text fails too.
TEST(EpdDispatch, WordCountsAndUnknownCommands) {
  struct Case {
    const char* line;
    int result;
    const char* output;
  };
  // The last three rows fix the edges: epdnoop takes any number of words in silence, a line of
  // blanks holds no command, and names are matched with their case, so epdShow is unknown.
  const Case cases[] = {
      {"epdshow extra", 0,
       "This command takes no parameters.\nEG fault: a problem occurred during epdshow processing\n"},
      {"epdmore", 0,
       "This command takes one parameter.\nEG fault: a problem occurred during epdmore processing\n"},
      {"epdlrec file", 0,
       "This command takes two parameters\nEG fault: a problem occurred during epdlrec processing\n"},
      {"epdpfop a b", 0,
       "This command takes three parameters\nEG fault: a problem occurred during epdpfop processing\n"},
      {"epdnoop a b c", 1, ""},
      {"   ", 0, "EG fault: can't locate valid EG command\n"},
      {"epdShow", 0, "EG fault: can't locate valid EG command\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    const int result = EpdDispatch(c.line);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.line;
    EXPECT_EQ(result, c.result) << c.line;
  }
  // Only the first word decides, and it must match in full: epdlre, one letter short of epdlrec,
  // is refused.
  EXPECT_TRUE(EpdIsCommand("epdlrec a.epd 3"));
  EXPECT_FALSE(EpdIsCommand("epdlre"));
  EXPECT_FALSE(EpdIsCommand(""));
  // The count includes the command word: epdenum with its depth and two file names makes 4. A word
  // that is no EPD command gives 0.
  EXPECT_EQ(EpdTokenCount("epdenum"), 4);
  EXPECT_EQ(EpdTokenCount("epdhelp"), 1);
  EXPECT_EQ(EpdTokenCount("help"), 0);
}

}  // namespace
