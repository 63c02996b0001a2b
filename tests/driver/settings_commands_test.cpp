// The settings, time-control and hash commands run through the interpreter,
// with their arguments inline or on a scripted input stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../board/test_support.h"
#include "board/setup.h"
#include "book/book.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/memory_size.h"
#include "driver/player_lists.h"
#include "driver/resign.h"
#include "driver/search_start.h"
#include "eval/pawns.h"
#include "platform/memory.h"
#include "platform/output.h"
#include "search/iterate.h"
#include "search/limits.h"
#include "search/root_line.h"
#include "search/transposition.h"

namespace {

// Feeds one command at a time to the interpreter and checks the text it prints and the global
// settings it leaves. Run captures the output and compares the result code, while Script supplies
// whatever a command reads beyond its own word. The settings are globals shared by the whole test
// program, so SetUp saves the clocks and starts from the initial position with no search marked as
// running, and TearDown puts the clocks back. A test that changes a global outside that saved set
// has to reset it itself, which is why many tests end in plain assignments.
struct CommandFixture : testing::Test {
  // Owned by the fixture: null until the first Script call, closed when another script replaces it
  // or at TearDown.
  FILE* script = nullptr;
  // The clock settings the commands change, restored for the tests that follow.
  struct Clocks {
    // The order of these members matters, because SetUp fills them by position.
    int control_moves, control_time, secondary_moves, secondary_time, moves_to_control, own_clock,
        opponent_clock, clock_increment, sudden_death_mode, whisper_level;
  } kept{};
  void SetUp() override {
    // Positional initialization: each global must stand at the place of its member in Clocks. As
    // all are integers, two swapped names would still compile and TearDown would restore the wrong
    // values.
    kept = {control_moves, control_time,   secondary_moves, secondary_time,    moves_to_control,
            own_clock,     opponent_clock, clock_increment, sudden_death_mode, whisper_level};
    EnsureTables();
    InitialPosition();
    verbose_level = 9;
    xboard_mode = ics_mode = 0;
    think_active = ponder_active = 0;
    tournament_mode = 0;
  }
  void TearDown() override {
    // Clocks is restored member by member, so a setting added to it needs a line here as well as
    // in SetUp.
    control_moves = kept.control_moves;
    control_time = kept.control_time;
    secondary_moves = kept.secondary_moves;
    secondary_time = kept.secondary_time;
    moves_to_control = kept.moves_to_control;
    own_clock = kept.own_clock;
    opponent_clock = kept.opponent_clock;
    clock_increment = kept.clock_increment;
    sudden_death_mode = kept.sudden_death_mode;
    whisper_level = kept.whisper_level;
    think_active = ponder_active = 0;
    xboard_mode = 0;
    // The interpreter's input goes back to stdin before the script is closed, so command_source is
    // not left pointing at a closed stream.
    command_source = stdin;
    if (script) std::fclose(script);
  }
  // The rest of the input the commands read, as if typed after the command word.
  void Script(const char* text) {
    // A test may call Script more than once; the earlier temporary file is closed here and unread
    // text in it is dropped.
    if (script) std::fclose(script);
    script = std::tmpfile();
    std::fputs(text, script);
    // The same stream was just written, so it must be repositioned before it can be read, and
    // reading has to start at the first character.
    std::rewind(script);
    command_source = script;
  }
  // Runs the command and returns what it printed.
  std::string Run(const char* command, int expected_result = COMMAND_DONE) {
    testing::internal::CaptureStdout();
    const int result = ExecuteCommand(command);
    std::string printed = testing::internal::GetCapturedStdout();
    // The result is compared only after the capture has ended, so a failure message reaches the
    // real console instead of the captured text.
    EXPECT_EQ(result, expected_result) << command;
    return printed;
  }
};

TEST(MemorySize, SuffixesAndBadText) {
  // clang-format off
  const struct {
    // The text as typed, whether it counts as a size, and the bytes expected when it does.
    // Suffixes are powers of 1024 in either case, so 3M is 3 * 1024 * 1024 = 3145728, and a size
    // too large is read as MAX_MEMORY_SIZE rather than rejected.
    const char* text;
    bool read;
    uint64_t bytes;
  } cases[] = {
      {"65536", true, 65536},
      {"64K", true, 65536},
      {"64k", true, 65536},
      {"3M", true, 3145728},
      {"3mb", true, 3145728},
      {"2G", true, 2ULL << 30},
      {"1g", true, 1ULL << 30},
      {"1T", true, 1ULL << 40},
      {"0", true, 0},
      {"99999999999999999999999", true, MAX_MEMORY_SIZE},
      {"999999999999M", true, MAX_MEMORY_SIZE},
      // Anything else is no size: never a small number read from its front.
      {"", false, 0},
      {"-5", false, 0},
      {"+5", false, 0},
      {"M", false, 0},
      {"hash", false, 0},
      {"1e9", false, 0},
      {"1.5G", false, 0},
      {"2P", false, 0},
      {"3MM", false, 0},
      {"64 K", false, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    // A marker that no row expects as a size: it shows that rejected text leaves the caller's
    // value untouched instead of setting it to zero.
    uint64_t bytes = 12345;
    EXPECT_EQ(ReadMemorySize(c.text, &bytes), c.read) << c.text;
    EXPECT_EQ(bytes, c.read ? c.bytes : 12345u) << c.text;
  }
}

TEST_F(CommandFixture, HashCommandsResizeAndReport) {
  // The table sizes are not part of what TearDown restores, so the entry count is kept here and
  // set again at the end.
  const uint32_t kept_entries = trans_table_entries;
  // 3M gives 32768 entries, which is 96 bytes for each one.
  EXPECT_EQ(Run("hash=3M"), "hash table memory = 3M bytes.\n");
  EXPECT_EQ(trans_table_entries, 32768u);
  // The entry count is rounded down to a power of two: 16384 entries of 96 bytes would need 1536K,
  // so 1M gets 8192 entries, and the message reports the 768K really used.
  EXPECT_EQ(Run("hash=1M"), "hash table memory = 768K bytes.\n");
  EXPECT_EQ(trans_table_entries, 8192u);
  // Below the minimum the command reports an error and the table of the previous command stays.
  EXPECT_EQ(Run("hash=60K"), "ERROR.  Minimum hash table size is 64K bytes.\n");
  EXPECT_EQ(trans_table_entries, 8192u);
  // A size not understood changes nothing and says which forms are.
  for (const char* command : {"hash=1e9", "hash=2X", "hashp=1e9", "hashp=-1"}) {
    EXPECT_NE(Run(command).find("not understood: give bytes as a whole number, or with K, M, G or T"),
              std::string::npos)
        << command;
  }
  EXPECT_EQ(trans_table_entries, 8192u);

  EXPECT_EQ(Run("hashp=1M"), "pawn hash table memory = 1M bytes.\n");
  EXPECT_EQ(pawn_hash.count, 65536u);
  // Pawn entries take 16 bytes here, 1M / 65536. 100K is rounded down to 64K, hence 4096 entries.
  EXPECT_EQ(Run("hashp=100K"), "pawn hash table memory = 64K bytes.\n");
  EXPECT_EQ(pawn_hash.count, 4096u);
  EXPECT_EQ(Run("hashp=0"), "ERROR:  pawn hash table size must be > 0\n");
  EXPECT_EQ(pawn_hash.count, 4096u);
  // The new pawn table is empty and in use.
  for (size_t i = 0; i < pawn_hash.count; i++) ASSERT_EQ(pawn_hash.entries[i].key_high, 0u);
  EvaluatePawnStructure(BoardState, MainWorker().eval);

  SetTransTableEntries(kept_entries);
  ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
}

// A size beyond the machine's memory is a failed allocation, not a program that
// the system ends once the table is cleared; the search then runs without tables.
TEST_F(CommandFixture, HashSizesBeyondTheMachineFailAsAllocations) {
  constexpr uint64_t kLargest = 96ULL << 31;  // the most a size can ask for
  // The skip comes before anything is changed, so leaving early needs no restoring.
  if (FitsInMemory(kLargest)) GTEST_SKIP() << "this machine holds the largest table";
  const uint32_t kept_entries = trans_table_entries;
  // After a failed allocation the old table is not kept: the count is 0 and the report says 0K.
  EXPECT_EQ(Run("hash=99999999999999"), "malloc() failed, not enough memory.\nhash table memory = 0K bytes.\n");
  EXPECT_EQ(trans_table_entries, 0u);
  EXPECT_EQ(Run("hashp=99999999999999"),
            "malloc() failed, not enough memory.\npawn hash table memory = 0K bytes.\n");
  EXPECT_EQ(pawn_hash.count, 0u);
  SetPosition("4k3/8/8/8/8/8/4P3/4K3 w");
  // The depth limit bounds the search; it is set back to 0 right after, since TearDown does not
  // touch it.
  fixed_depth = 4;
  const SearchResult& result = SearchGame(side_to_move, GameSearchLimits());
  fixed_depth = 0;
  EXPECT_NE(result.line.path[1], 0u);
  SetTransTableEntries(kept_entries);
  ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
}

TEST_F(CommandFixture, RefusedOnlyWhereASearchWouldBeDisturbed) {
  // Only the flag is set, no search runs. It is enough to make the commands behave as they would
  // during one.
  think_active = 1;
  for (const char* refused : {"hash=1M", "hashp=1M", "time=40/5", "settc", "score", "display=pawn"})
    Run(refused, COMMAND_REFUSED);
  // The limits and the front end's clock commands take effect at once.
  Run("sd=5");
  EXPECT_EQ(fixed_depth, 5);
  Run("st=3");
  // Times are held in hundredths of a second, so 3 seconds become 300.
  EXPECT_EQ(fixed_move_time, 300);
  Run("otim=500");
  EXPECT_EQ(opponent_clock, 500);
  // In this mode time= carries the engine's own clock in hundredths. Outside it the same word sets
  // a time control, which was refused above.
  xboard_mode = 1;
  Run("time=700");
  EXPECT_EQ(own_clock, 700);
  Run("sd=0");
  Run("st=0");
}

TEST_F(CommandFixture, TimeControlForms) {
  const struct {
    const char* command;
    // Mode 0 is a control by moves, 1 a whole game in the given time, 2 a first control followed
    // by sudden death; 1000 moves stands for the rest of the game. Times and increment are in
    // hundredths of a second, so 5 minutes is 30000 and 0.25 seconds is 25. With a colon the time
    // is minutes and seconds: 2:30 is 150 seconds, or 15000.
    int mode, moves, time, second_moves, second_time, increment;
    const char* message;
  } cases[] = {
      {"time=40/120/20/60/5", 0, 40, 720000, 20, 360000, 500,
       "40 moves/120 minutes primary time control\n20 moves/60 minutes secondary time control\n"
       "increment 5 seconds.\n"},
      {"time=sd/5", 1, 1000, 30000, 1000, 30000, 0, " game/5 minutes primary time control\n"},
      {"time=40/120/sd/60", 2, 40, 720000, 1000, 360000, 0,
       "40 moves/120 minutes primary time control\ngame/60 minutes secondary time control\n"},
      {"time=30/10/2", 0, 30, 60000, 30, 60000, 200,
       "30 moves/10 minutes primary time control\n30 moves/10 minutes secondary time control\n"
       "increment 2 seconds.\n"},
      {"time=sd/0:10/0.1", 1, 1000, 1000, 1000, 1000, 10,
       " game/0:10 primary time control\nincrement 0.10 seconds.\n"},
      {"time=40/2:30/20/1:15/0.25", 0, 40, 15000, 20, 7500, 25,
       "40 moves/2:30 primary time control\n20 moves/1:15 secondary time control\n"
       "increment 0.25 seconds.\n"},
      {"time=/", 0, 60, 180000, 60, 180000, 0, nullptr},  // empty parts keep their defaults
      {"time=40//20/60", 0, 40, 180000, 20, 360000, 0, nullptr},
      {"time=90", 0, 60, 180000, 60, 180000, 0,  // no '/': the usage line and the defaults
       "usage:  time nmoves/ntime [nmoves/ntime] increment\n"},
      {"level=40/5/0", 0, 40, 30000, 40, 30000, 0,
       "40 moves/5 minutes primary time control\n40 moves/5 minutes secondary time control\n"},
      {"level=0/5/3", 1, 1000, 30000, 40, 30000, 300,
       " game/5 minutes primary time control\nincrement 3 seconds.\n"},
      {"level=0/0:10/0.1", 1, 1000, 1000, 40, 30000, 10,
       " game/0:10 primary time control\nincrement 0.10 seconds.\n"},
      {"level=0/2:30/1", 1, 1000, 15000, 40, 30000, 100,
       " game/2:30 primary time control\nincrement 1 seconds.\n"},
      {"level=40/0:30/0", 0, 40, 3000, 40, 3000, 0,
       "40 moves/0:30 primary time control\n40 moves/0:30 secondary time control\n"},
      {"level=40/1:30/0", 0, 40, 9000, 40, 9000, 0,
       "40 moves/1:30 primary time control\n40 moves/1:30 secondary time control\n"},
      {"level=0/1/-2", 1, 1000, 6000, 40, 9000, 0, " game/1 minutes primary time control\n"},
      {"level=0/1/nan", 1, 1000, 6000, 40, 9000, 0, nullptr},
  };
  // The rows depend on their order. A level command with 0 moves leaves the secondary control
  // alone, so level=0/5/3 still shows the 40 moves and 30000 of level=40/5/0 before it, and
  // level=0/1/-2 shows the 9000 of level=40/1:30/0.
  for (const auto& c : cases) {
    const std::string printed = Run(c.command);
    if (c.message) {
      EXPECT_EQ(printed, c.message) << c.command;
    }
    EXPECT_EQ(sudden_death_mode, c.mode) << c.command;
    EXPECT_EQ(control_moves, c.moves) << c.command;
    EXPECT_EQ(control_time, c.time) << c.command;
    EXPECT_EQ(secondary_moves, c.second_moves) << c.command;
    EXPECT_EQ(secondary_time, c.second_time) << c.command;
    EXPECT_EQ(clock_increment, c.increment) << c.command;
    // Rows that end with the default 60 moves are checked on the control values alone, not on the
    // running clocks.
    if (c.mode != 0 || c.moves != 60) {
      EXPECT_EQ(moves_to_control, c.moves) << c.command;
      EXPECT_EQ(own_clock, c.time) << c.command;
      EXPECT_EQ(opponent_clock, c.time) << c.command;
    }
  }
}

TEST_F(CommandFixture, UsageStaysAPercentageTheBudgetCanUse) {
  const struct {
    const char* command;
    double usage;
  } cases[] = {{"usage=-20", -20.0},    {"usage=2.5", 2.5}, {"usage=-250", -100.0},
               {"usage=1e308", 1000.0}, {"usage=nan", 0.0}, {"usage=inf", 0.0}};
  // Finite values are held between -100 and 1000, while nan and infinity become 0 instead of the
  // nearest bound.
  for (const auto& c : cases) {
    Run(c.command);
    EXPECT_EQ(time_usage, c.usage) << c.command;
  }
  EXPECT_EQ(Run("usage=-250"), "time usage up front set to -100.0 percent increase/(-)decrease.\n");
  time_usage = 0;
}

TEST_F(CommandFixture, FrontEndClocksStayInRange) {
  xboard_mode = 1;
  Run("time=-250");
  EXPECT_EQ(own_clock, 0);
  Run("otim=-40");
  EXPECT_EQ(opponent_clock, 0);
  // With White to move in the initial position the first number is the engine's own clock. Each of
  // the two is limited separately.
  Run("timeleft=-1/700");
  EXPECT_EQ(own_clock, 0);
  EXPECT_EQ(opponent_clock, 700);
  // Beyond a day, and beyond the machine's integers: a day.
  Run("time=8640001");
  // 24 * 60 * 60 * 100 = 8640000 hundredths.
  EXPECT_EQ(own_clock, 8640000);
  Run("time=99999999999999999999");
  EXPECT_EQ(own_clock, 8640000);
  Run("otim=8639999");
  EXPECT_EQ(opponent_clock, 8639999);
}

TEST_F(CommandFixture, LevelClearsWhisperingOnlyForLongerGames) {
  // Whispering survives 5 minutes with a 3 second increment, and going over either figure clears
  // it. The level is set to 2 again before each command so that an earlier clearing cannot hide a
  // later one. The cases 3.01 and 5:30 show that fractions and seconds count.
  whisper_level = 2;
  Run("level=0/5/3");
  EXPECT_EQ(whisper_level, 2);
  Run("level=0/5/4");
  EXPECT_EQ(whisper_level, 0);
  whisper_level = 2;
  Run("level=0/6/0");
  EXPECT_EQ(whisper_level, 0);
  whisper_level = 2;
  Run("level=0/5/3.01");
  EXPECT_EQ(whisper_level, 0);
  whisper_level = 2;
  Run("level=0/5:30/0");
  EXPECT_EQ(whisper_level, 0);
}

TEST_F(CommandFixture, ClocksFromTypedTimes) {
  Script(" 1:30 45\n");
  EXPECT_EQ(Run("clock"), "time remaining   1:30 (Marlix)    0:45 (opponent).\n" +
                              std::to_string(moves_to_control) + " moves to next time control (Marlix)\n");
  // Here a colon separates hours and minutes, unlike in the time command: 1:30 is 90 minutes, 90 *
  // 6000 = 540000, and a bare 45 is 45 minutes.
  EXPECT_EQ(own_clock, 540000);
  EXPECT_EQ(opponent_clock, 270000);
  // The front end gives White's clock first: with Black to move that is the opponent's.
  side_to_move = 0;
  Run("timeleft=100/200");
  EXPECT_EQ(own_clock, 200);
  EXPECT_EQ(opponent_clock, 100);
  side_to_move = 1;
  Script("35 2:x05 1:00\n");
  EXPECT_EQ(Run("settc"),
            "moves to time control? How much time left on Marlix's clock? "
            "illegal character in time, please re-enter\nHow much time left on opponent's clock? ");
  EXPECT_EQ(moves_to_control, 35);
  // The stray x is reported and skipped, and reading goes on behind it: 2:x05 ends as 2:05, or 125
  // minutes.
  EXPECT_EQ(own_clock, 125 * 6000);
  EXPECT_EQ(opponent_clock, 60 * 6000);
  EXPECT_EQ(Run("operator=5"), "reserving   0:05 for operator's overhead\n");
  EXPECT_EQ(operator_time, 30000);
  operator_time = 0;
}

TEST_F(CommandFixture, SearchLimitsRejectNegativeValues) {
  EXPECT_EQ(Run("sd=-3"), "search depth set to 0.\n");
  EXPECT_EQ(fixed_depth, 0);
  EXPECT_EQ(Run("depth=7"), "search depth set to 7.\n");
  EXPECT_EQ(fixed_depth, 7);
  EXPECT_EQ(Run("st=-2"), "search time set to 0.\n");
  EXPECT_EQ(fixed_move_time, 0);
  // Fractions of a second are kept: 0.05 seconds is 5 hundredths.
  EXPECT_EQ(Run("st=0.05"), "search time set to 0.05.\n");
  EXPECT_EQ(fixed_move_time, 5);
  Run("st=0");
  Run("sd=0");
}

// The lines of an analysis and the strength limit: a value out of range or no
// number leaves the setting; the search of the game gets them where they count.
TEST_F(CommandFixture, MultipvAndEloSettings) {
  struct Case {
    const char* command;
    const char* printed;
    int lines;
    int elo;
  };
  const Case cases[] = {
      {"multipv=3", "analysis lines set to 3.\n", 3, 0},
      {"multipv=0", "multipv: 0 is not a line count (1 to 256).\n", 3, 0},
      {"multipv=2x", "multipv: 2x is not a line count (1 to 256).\n", 3, 0},
      {"multipv=257", "multipv: 257 is not a line count (1 to 256).\n", 3, 0},
      {"multipv", "analysis lines = 3.\n", 3, 0},
      {"elo=1800", "playing strength limited to 1800 Elo.\n", 3, 1800},
      {"elo=1000", "elo: 1000 is not a rating (1350 to 2850, or off).\n", 3, 1800},
      {"elo=strong", "elo: strong is not a rating (1350 to 2850, or off).\n", 3, 1800},
      {"elo", "playing strength limited to 1800 Elo.\n", 3, 1800},
      {"elo=off", "playing strength is full.\n", 3, 0},
  };
  Script("");
  // Each row starts from the settings the previous one left, so a rejected value shows up as the
  // earlier 3 lines or 1800 still standing.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command), c.printed) << c.command;
    EXPECT_EQ(analysis_lines, c.lines) << c.command;
    EXPECT_EQ(strength_elo, c.elo) << c.command;
  }
  // Several lines are for an analysis, a limited strength for play.
  strength_elo = 2000;
  // analysis_lines is still 3 from the table, yet a game search asks for one line.
  EXPECT_EQ(GameSearchLimits().lines, 1);
  EXPECT_EQ(GameSearchLimits().strength_elo, 2000);
  analysis_active = 1;
  EXPECT_EQ(GameSearchLimits().lines, 3);
  EXPECT_EQ(GameSearchLimits().strength_elo, 0);
  analysis_active = 0;
  // An analysis restarts with a new setting: refused while a search runs.
  think_active = 1;
  Run("multipv=2", COMMAND_REFUSED);
  Run("elo=off", COMMAND_REFUSED);
  think_active = 0;
  analysis_lines = 1;
  strength_elo = 0;
}

TEST_F(CommandFixture, ListsRefuseAFullListAndNamesTooLong) {
  const PlayerList kept = im_list;
  im_list.count = 0;
  for (int i = 0; i < MAX_LIST_NAMES; i++) {
    ASSERT_EQ(AddPlayer(&im_list, ("player" + std::to_string(i)).c_str()), PLAYER_ADDED);
  }
  // The changes are applied from left to right. The first name meets a full list, the removal then
  // frees a place, and the last name, 20 characters long, is turned down for its length although
  // there is room.
  Script(" +latecomer -player0 +abcdefghijklmnopqrst\n");
  EXPECT_EQ(Run("list=IM"),
            "error, IM list is full (100 names); latecomer not added.\n"
            "player0 removed from IM list.\n"
            "error, abcdefghijklmnopqrst is longer than 19 characters; not added.\n");
  EXPECT_EQ(im_list.count, 99);
  EXPECT_EQ(FindPlayer(im_list, "player1"), 0);  // later names moved down
  // Exactly 19 characters still fit, and this name takes the place freed above.
  EXPECT_EQ(AddPlayer(&im_list, "abcdefghijklmnopqrs"), PLAYER_ADDED);
  im_list = kept;
}

TEST_F(CommandFixture, NameAdaptsToTheListsUnlessInTournamentMode) {
  const PlayerList kept = gm_list;
  Script(" +Titled\n");
  Run("list=GM");
  EXPECT_EQ(FindPlayer(gm_list, "titled"), gm_list.count - 1);  // kept in lower case
  // A value different from the 3 used against a GM, so the tournament run can show that nothing
  // was adapted.
  resign_threshold = 5;
  tournament_mode = 1;
  EXPECT_EQ(Run("name=TITLED"), "Marlix 0.1 vs TITLED\n");
  EXPECT_EQ(resign_threshold, 5);
  tournament_mode = 0;
  EXPECT_EQ(Run("name=TITLED"), "Marlix 0.1 vs TITLED\nplaying a GM!\n");
  // The greeting keeps the name as typed, while the stored one is in lower case like the list
  // entries.
  EXPECT_EQ(std::string(opponent_name), "titled");
  EXPECT_EQ(resign_threshold, 3);
  EXPECT_EQ(resign_moves, 3);
  EXPECT_EQ(draw_moves, 6);
  resign_threshold = 5;
  resign_moves = 5;
  draw_moves = 10;
  book_choice_width = 5;
  gm_list = kept;
}

TEST_F(CommandFixture, NameOfAComputerOrAKibitzOpponent) {
  EXPECT_EQ(Run("name=Stockfish"), "Marlix 0.1 vs Stockfish\nplaying a computer!\n");
  EXPECT_EQ(opponent_is_program, 1);
  EXPECT_EQ(fixed_draw_score, 1);
  EXPECT_EQ(book_choice_width, 2);
  EXPECT_EQ(auto_kibitz_opponent, 0);
  // This name changes the kibitz settings and the sudden death factors without the computer
  // message.
  EXPECT_EQ(Run("name=kibitzbot"), "Marlix 0.1 vs kibitzbot\n");
  EXPECT_EQ(kibitz_level, 4);
  EXPECT_EQ(auto_kibitz_opponent, 1);
  EXPECT_EQ(sudden_death_factor, 5.0);
  EXPECT_EQ(sudden_death_increment_factor, 5.0);
  // None of these belong to the saved clocks, so they are reset here for the tests that follow.
  opponent_is_program = fixed_draw_score = auto_kibitz_opponent = kibitz_level = 0;
  book_choice_width = 5;
  sudden_death_factor = sudden_death_increment_factor = 6.0;
}

}  // namespace
