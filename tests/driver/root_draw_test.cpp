// The draw checks after a move at the root: repetition, and the fifty-move rule,
// which takes precedence once 100 reversible half-moves have been played.
#include <gtest/gtest.h>

#include <string>

#include "board/repetition.h"
#include "board/test_support.h"
#include "driver/main_loop.h"
#include "platform/output.h"

namespace {

std::string Announce(int mover, int* result) {
  testing::internal::CaptureStdout();
  *result = AnnounceRootDraw(mover);
  return testing::internal::GetCapturedStdout();
}

TEST(RootDraw, RepetitionAndFiftyMoves) {
  struct {
    int fifty_count;
    int occurrences;  // of the current position in the list of the side to move
    int result;
    const char* message;
  } const cases[] = {
      {99, 2, 0, ""},
      {99, 3, 1, "game is a draw by repetition.\n"},
      {100, 1, 2, "game is a draw by the 50 move rule.\n"},
      {100, 3, 2, "game is a draw by the 50 move rule.\n"},
  };
  verbose_level = 9;  // the messages are shown at every level above 0
  for (const auto& c : cases) {
    SetPosition("4k3/8/8/8/8/8/8/4K2R b K");  // White has just moved; Black is to move
    ClearRepetitionLists(BoardState);
    for (int i = 0; i < c.occurrences; i++) AppendRepetition(BoardState, 0, BoardState.hash_key);
    AppendRepetition(BoardState, 0, BoardState.hash_key ^ 1);
    ply_state[0].fifty_count = static_cast<uint8_t>(c.fifty_count);
    int result = -1;
    EXPECT_EQ(Announce(1, &result), c.message) << c.fifty_count << "/" << c.occurrences;
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace
