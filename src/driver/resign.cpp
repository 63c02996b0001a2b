#include "driver/resign.h"

#include "board/position.h"
#include "board/repetition.h"
#include "book/book.h"
#include "book/learn_book.h"
#include "driver/game_dialogue.h"
#include "driver/globals.h"
#include "eval/score.h"
#include "platform/output.h"
#include "search/draw.h"

int8_t resign_moves = 5;
int8_t draw_moves = 10;
int8_t resign_streak = 0;
int8_t draw_streak = 0;

namespace {

constexpr int kMatedSoon = 15 - MATE;  // being mated within 14 plies

// The position after the mover's move went into the list of the side now to move.
bool ThreefoldAtRoot(int mover) {
  const int list = !mover;
  int count = 0;
  for (int i = 0; i < repetition_fill[list]; i++) count += repetition_keys[list][i] == BoardState.hash_key;
  return count >= 3;
}

bool DeadDraw(int value) {
  const BoardStateRecord& b = BoardState;
  if (b.white_pawns || b.black_pawns || value != DrawValue()) return false;
  return b.white_pieces == b.black_pieces || (b.white_pieces <= 4 && b.black_pieces <= 4);
}

// Console, xboard (protocol 1 and 2) and server forms of one announcement.
void Announce(const char* console, const char* xboard, const char* xboard2, const char* ics) {
  EndOfGameLearning();
  if (Dialogue().Announce(xboard2)) return;
  if (xboard_mode) LogPrint(0, "%s", xboard);
  else if (ics_mode) LogPrint(0, "%s", ics);
  else LogPrint(0, "%s", console);
}

}  // namespace

void EndOfGameLearning() { LearnBookResult(last_search_side, 0, 0, 0, 1); }

void ConsiderResignOrDraw(int value, Side side) {
  enum { NOTHING, DRAW, RESIGN } decision = DRAW;
  if (ply_state[0].fifty_count < 100) decision = (ThreefoldAtRoot(side) || DeadDraw(value)) ? DRAW : NOTHING;

  if ((clock_increment > 2 || opponent_clock >= 3000) && resign_threshold != 0) {
    const bool losing = value < kMatedSoon || (value < -1000 * resign_threshold && value > -MATE_BOUND);
    if (losing) {
      // A signed byte: held at its top so that a long lost game keeps resigning.
      if (resign_streak < INT8_MAX) resign_streak++;
      if (resign_streak >= resign_moves) decision = RESIGN;
    } else {
      resign_streak = 0;
    }
  }

  bool offered = false;
  if (value == DrawValue() && moves_since_book > 3) {
    draw_streak++;
    if (draw_streak >= draw_moves) {
      draw_streak = 0;
      Announce("\nMarlix offers a draw.\n\n", "\ndraw\n", "offer draw", "\n*draw\n");
      offered = true;
    }
  } else {
    draw_streak = 0;
  }

  // One draw offer per move is enough, however many reasons there are for it.
  if (decision == RESIGN) Announce("\nMarlix resigns.\n\n", "\nresign\n", "resign", "\n*resign\n");
  else if (decision == DRAW && !offered)
    Announce("\nMarlix offers a draw.\n\n", "\ndraw\n", "offer draw", "\n*draw\n");
}
