// Data generation: a seed fixes the games, a stopped run goes on where it
// stopped, and every record written reads back as a position.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/training_record.h"
#include "driver/transcript_support.h"

namespace {

// Tiny searches: the games only have to be games.
std::string Generate(const std::string& folder, const std::string& words) {
  // Both input files are rewritten on each call, but the out folder is left alone, so a second
  // call on the same folder finds the games of the first.
  WriteWholeFile(folder + "/openings.txt", "# two lines\ne2e4 e7e5 g1f3\nd2d4 d7d5\n");
  WriteWholeFile(folder + "/empty.txt", "");
  const RunResult run = RunProgram(
      folder, "datagen out=out openings=openings.txt nodes=300 progress=60 " + words, folder + "/empty.txt");
  // A failed status is recorded without stopping, since a fatal gtest assertion cannot be used in
  // a function that returns a value.
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  return run.output;
}

std::string Games(const std::string& folder, int worker) {
  return ReadWholeFile(folder + "/out/games-" + std::to_string(worker) + ".bin");
}

// Every record unpacks and packs back to its bytes; a file is whole games of
// rising numbers, each with one result and its last record marked.
void ExpectWholeGames(const std::string& bytes) {
  // A fatal assertion here leaves only this helper; the calling test goes on with its next check.
  ASSERT_EQ(bytes.size() % TRAINING_RECORD_BYTES, 0u);
  ASSERT_GT(bytes.size(), 0u);
  // Starts below zero so that a first game numbered 0 still counts as rising.
  long game = -1;
  int result = -1;
  bool open = false;
  for (size_t at = 0; at < bytes.size(); at += TRAINING_RECORD_BYTES) {
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    TrainingPosition p;
    ASSERT_TRUE(UnpackTrainingRecord(record, &p)) << "record " << at / TRAINING_RECORD_BYTES;
    unsigned char again[TRAINING_RECORD_BYTES];
    ASSERT_TRUE(PackTrainingRecord(p, again));
    EXPECT_EQ(std::memcmp(record, again, sizeof again), 0);
    // No game is open, so this record starts one. Its number must exceed the previous game's but
    // may skip some: records of games 0, 0, 2, 2 pass if the second and fourth are marked last.
    // Without the mark on the second, the third would fail the equality check below.
    if (!open) {
      EXPECT_GT(static_cast<long>(p.game), game);
      game = p.game;
      result = p.result;
    }
    EXPECT_EQ(static_cast<long>(p.game), game);
    EXPECT_EQ(p.result, result);
    open = !p.last_of_game;
  }
  EXPECT_FALSE(open) << "the file ends inside a game";
}

TEST(Datagen, SeedFixesTheGamesAndAStoppedRunResumes) {
  const std::string first = FreshFolder();
  const std::string again = FreshFolder();
  const std::string other_seed = FreshFolder();
  const std::string resumed = FreshFolder();
  const std::string output = Generate(first, "games=3 procs=2 seed=5");
  EXPECT_NE(output.find("datagen: 3 games, "), std::string::npos) << output;
  Generate(again, "games=3 procs=2 seed=5");
  Generate(other_seed, "games=3 procs=2 seed=6");
  for (int worker = 0; worker < 2; worker++) {
    ExpectWholeGames(Games(first, worker));
    // The files are compared worker by worker, so the split of the games between the two processes
    // must also be repeatable, not just the games as a whole.
    EXPECT_EQ(Games(first, worker), Games(again, worker));
    EXPECT_NE(Games(first, worker), Games(other_seed, worker));
  }

  // A run stopped after one game, in the middle of writing the next one.
  Generate(resumed, "games=1 procs=2 seed=5");
  const std::string one_game = Games(resumed, 0);
  ASSERT_FALSE(one_game.empty());
  // The total number of games asked for must not influence the first one: the one-game file has to
  // be an exact beginning of the three-game file, or resuming could not reproduce it.
  EXPECT_TRUE(Games(first, 0).rfind(one_game, 0) == 0);
  const std::string whole = Games(first, 0);
  // Adds the next 45 bytes of the uninterrupted run as the start of an unfinished game.
  WriteWholeFile(resumed + "/out/games-0.bin", one_game + whole.substr(one_game.size(), 45));
  // The count is a total that includes games already on disk, so games=3 after one finished game
  // must end with the same files as a single run. Equality also shows that the partial tail
  // neither survives as extra bytes nor shifts what follows.
  Generate(resumed, "games=3 procs=2 seed=5");
  for (int worker = 0; worker < 2; worker++) EXPECT_EQ(Games(resumed, worker), Games(first, worker));
}

TEST(Datagen, RefusesWordsItDoesNotKnow) {
  const std::string folder = FreshFolder();
  WriteWholeFile(folder + "/empty.txt", "");
  // In turn: no output folder, a negative game count, zero nodes, an unknown word and an openings
  // file that does not exist. The message is expected on standard output.
  for (const char* words : {"games=2", "out=x games=-1", "out=x games=2 nodes=0", "out=x games=2 speed=3",
                            "out=x games=2 openings=missing.txt"}) {
    const RunResult run = RunProgram(folder, std::string("datagen ") + words, folder + "/empty.txt");
    EXPECT_EQ(run.status, 1) << words;
    EXPECT_EQ(run.output.rfind("datagen: ", 0), 0u) << words << ": " << run.output;
  }
}

TEST(TrainingRecord, KeepsEveryField) {
  struct Case {
    const char* name;
    // The sign of a code is the colour, positive for White, and 3 is a king. Code 0 fills an
    // unused row and is skipped when the board is set up.
    int8_t men[4][2];  // square, code
    Side side;
    int score;
    // Differs from score only in the last case, where 40000 is beyond the storable range and comes
    // back as TRAINING_SCORE_BOUND instead of wrapping or being refused.
    int kept_score;
    int result;
    int fifty;
    uint32_t game;
    bool last;
  };
  const Case cases[] = {
      {"kings_and_a_pawn", {{4, 3}, {60, -3}, {12, 1}, {0, 0}}, WHITE, 153, 153, 2, 0, 0, false},
      {"black_to_move_losing", {{0, -3}, {63, 3}, {62, 7}, {1, -6}}, BLACK, -4210, -4210, 2, 37, 77777, true},
      {"score_held_in_range",
       {{7, 5}, {56, -5}, {30, 3}, {33, -3}},
       WHITE,
       40000,
       TRAINING_SCORE_BOUND,
       1,
       99,
       (1u << 24) - 1,
       true},
  };
  for (const Case& c : cases) {
    // Cleared first because only the occupied squares are set below, while the whole board is
    // compared after unpacking.
    TrainingPosition p = {};
    for (const auto& man : c.men)
      if (man[1]) p.board[man[0]] = man[1];
    p.side = c.side;
    p.score = c.score;
    p.result = c.result;
    p.fifty_count = c.fifty;
    p.game = c.game;
    p.last_of_game = c.last;
    unsigned char record[TRAINING_RECORD_BYTES];
    ASSERT_TRUE(PackTrainingRecord(p, record)) << c.name;
    TrainingPosition back;
    ASSERT_TRUE(UnpackTrainingRecord(record, &back)) << c.name;
    EXPECT_EQ(std::memcmp(back.board, p.board, sizeof p.board), 0) << c.name;
    EXPECT_EQ(back.side, c.side) << c.name;
    EXPECT_EQ(back.score, c.kept_score) << c.name;
    EXPECT_EQ(back.result, c.result) << c.name;
    EXPECT_EQ(back.fifty_count, c.fifty) << c.name;
    // The last case uses 16777215, with all 24 low bits set, so a narrower field would lose part
    // of the number.
    EXPECT_EQ(back.game, c.game) << c.name;
    EXPECT_EQ(back.last_of_game, c.last) << c.name;
  }
}

TEST(TrainingRecord, RefusesWhatNoWriterMakes) {
  TrainingPosition p = {};
  p.board[4] = 3;
  p.board[60] = -3;
  unsigned char record[TRAINING_RECORD_BYTES];
  ASSERT_TRUE(PackTrainingRecord(p, record));
  TrainingPosition back;
  unsigned char bad[TRAINING_RECORD_BYTES];
  // Each trial starts from a fresh copy of the valid record and changes one byte, so a refusal can
  // be traced to that byte alone.
  std::memcpy(bad, record, sizeof bad);
  // One byte holds the codes of two men, four bits each, so equal halves make the two kings the
  // same colour.
  bad[8] = 0x55;  // both kings white
  EXPECT_FALSE(UnpackTrainingRecord(bad, &back));
  std::memcpy(bad, record, sizeof bad);
  bad[9] = 0x01;  // a code past the last man
  EXPECT_FALSE(UnpackTrainingRecord(bad, &back));
  std::memcpy(bad, record, sizeof bad);
  bad[27] = 3;  // no such result
  EXPECT_FALSE(UnpackTrainingRecord(bad, &back));

  // Thirty-three men do not fit.
  TrainingPosition crowded = {};
  // One man more than the 32 of a full chess set; packing has to report failure through its return
  // value.
  for (int square = 0; square < 33; square++) crowded.board[square] = 1;
  EXPECT_FALSE(PackTrainingRecord(crowded, record));
}

}  // namespace
