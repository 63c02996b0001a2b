#include "book/learn_book.h"

#include <cmath>
#include <cstring>

#include "board/fen.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "board/repetition.h"
#include "board/setup.h"
#include "book/book.h"
#include "book/book_file.h"
#include "book/game_moves.h"
#include "book/game_snapshot.h"
#include "book/learn.h"
#include "book/learn_journal.h"
#include "eval/phase.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/text.h"

int learned_values[LEARN_MOVES + 1] = {};
int learned_depths[LEARN_MOVES + 1] = {};

namespace {

// The line of this game has been learned; the next game learns its own.
bool book_learning_done = false;
// Plies of the game before the program's first move out of book, -1 until it left.
int book_exit_ply = -1;

// Rating classes -5..5 by the difference of the ratings in steps of 200.
constexpr double kGainFactor[11] = {0.25, 0.2, 0.15, 0.1, 0.05, 0.025, 0.012, 0.006, 0.003, 0.001, 0.0};
constexpr double kLossFactor[11] = {0.00625, 0.0125, 0.025, 0.05, 0.075, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35};

constexpr int kLearnedMost = 0xffffff - static_cast<int>(BOOK_LEARN_ZERO);  // what 24 bits can hold
constexpr int kLearnedLeast = -static_cast<int>(BOOK_LEARN_ZERO);
constexpr int kCountMost = 255;
constexpr int kLineWidth = 60;  // book.lrn move lines stay within this

BookRecord cluster[BOOK_CLUSTER_CAPACITY];

// The position the game began in, set up without touching anything above the
// board. False when the configured start text no longer sets up.
}  // namespace

bool SetUpLineStart(bool standard) {
  if (initial_position_text[0] && !standard) return SetUpFenQuietly(initial_position_text) != 0;
  StandardStartingBoard();
  side_to_move = 1;
  return true;
}

namespace {

// Gives the book record of move (by side, from the current position) its share
// in update, over what update already gave it.
void LearnRecord(Move move, Side side, int share, LearnUpdate* update) {
  int count = 0;
  long offset = 0;
  if (ReadBookCluster(book_file, BookCluster(BoardState.hash_key), cluster, BOOK_CLUSTER_CAPACITY, &count,
                      &offset) != BOOK_CLUSTER_READ)
    return;
  const uint64_t parent = BoardState.hash_key;
  DoMove(BoardState, 0, move, side);
  const uint64_t key = BookKey(parent, BoardState.hash_key, side);
  UndoMove(BoardState, 0, move, side);
  for (int i = 0; i < count; i++) {
    if (cluster[i].key != key) continue;
    // The learned word of record i: 16 bytes into it, after the cluster's count.
    const long at = offset + 4 + static_cast<long>(BOOK_RECORD_BYTES) * i + 16;
    unsigned char word[4];
    uint32_t learned = cluster[i].book_learn;
    if (update->Overlay(at, word, sizeof word)) learned = GetLittle32(word);
    PutLittle32(word, LearnedWord(learned, share));
    update->Put(at, word, sizeof word);
    return;
  }
}

// The line's record for book.lrn: the players, the date, the moves in lines of
// at most 60 characters, and the learned value, depth and rating difference.
std::string LearnRecordText(const LearnLine& line, int plies, Side side, int value, int depth,
                            int rating_difference) {
  std::string text = std::string("[White \"") + (side ? ProgramTag() : opponent_name) + "\"]\n";
  text += std::string("[Black \"") + (side ? opponent_name : ProgramTag()) + "\"]\n";
  text += std::string("[Date \"") + LearnDate() + "\"]\n";
  int column = 0;
  for (int k = 0; k < plies; k++) {
    if (!line.moves[k][0]) continue;
    const int width = 1 + static_cast<int>(std::strlen(line.moves[k]));
    if (column > 0 && column + width > kLineWidth) {
      text += '\n';
      column = 0;
    }
    text += std::string(" ") + line.moves[k];
    column += width;
  }
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, " {%d %d %d}\n", value, depth, rating_difference);
  return text + numbers;
}

}  // namespace

LearnedResult ChooseLearnedValue(const int* values, const int* depths, int count, int depth) {
  LearnedResult r{values[1], values[1], 0, 0, 0, depth};
  int best_at = 1;
  int worst_at = 1;
  for (int i = 2; i <= count; i++) {
    if (values[i] > r.best) {
      r.best = values[i];
      best_at = i;
    }
    if (values[i] < r.worst) {
      r.worst = values[i];
      worst_at = i;
    }
  }
  r.wab = values[best_at];
  for (int i = best_at; i <= count; i++) r.wab = values[i] < r.wab ? values[i] : r.wab;
  r.baw = values[worst_at];
  for (int i = worst_at; i <= count; i++) r.baw = values[i] > r.baw ? values[i] : r.baw;
  r.value = r.best == r.baw ? r.best : r.worst;
  for (int i = 1; i <= count; i++)
    if (values[i] == r.value && depths[i] > r.depth) r.depth = depths[i];
  return r;
}

int LearnScale(int value, int depth, int rating_difference, int negative) {
  if (depth >= 19) depth = 19;
  if (depth <= 0) depth = 0;
  int r = rating_difference / 200;
  r = r < -5 ? -5 : (r > 5 ? 5 : r);
  const double factor = negative ? kLossFactor[r + 5] : kGainFactor[r + 5];
  if (value < -6000) value = -6000;
  if (value > 6000) value = 6000;
  return static_cast<int>(std::nearbyint(depth * factor * value));
}

int LearnShare(int value, int ply, int plies, bool opponents_move) {
  if (plies <= 0) return 0;
  const int share = static_cast<int>(static_cast<int64_t>(value) * (ply + 1) / plies);
  return opponents_move ? -share : share;
}

uint32_t LearnedWord(uint32_t book_learn, int share) {
  const int learned = BookLearnedValue(book_learn);
  const int count = BookLearnCount(book_learn);
  const int weight = (share < -1000 && count >= 5) ? 5 : count;
  int64_t value = (static_cast<int64_t>(share) + static_cast<int64_t>(learned) * weight) / (weight + 1);
  if (value > kLearnedMost) value = kLearnedMost;
  if (value < kLearnedLeast) value = kLearnedLeast;
  return BookLearn(static_cast<int>(value), count < kCountMost ? count + 1 : kCountMost);
}

bool LearnBookLine(const LearnLine& line, Side side, int value, int depth, int rating_difference,
                   const LearnProgress* progress) {
  const int plies = line.plies < 0 ? 0 : (line.plies > LEARN_LINE_PLIES ? LEARN_LINE_PLIES : line.plies);
  GameSnapshot game;
  TakeSnapshot(&game);
  const bool writable = book_file.file && book_file.writable;
  if (book_file.file && !writable)
    LogProblem("book file [%s] is open for reading only; the learned result is not written into it.\n",
               book_file.path);
  LearnUpdate update;
  if (SetUpLineStart(line.standard_start)) {
    Side mover = side_to_move;
    for (int k = 0; k < plies; k++) {
      if (!line.moves[k][0]) {
        mover = !mover;
        continue;
      }
      const Move move = ParseMove(line.moves[k], mover, 1);
      // The moves after one that does not fit the position would be learned
      // for positions the line never reached.
      if (!move) break;
      if (writable) LearnRecord(move, mover, LearnShare(value, k, plies, mover != side), &update);
      PlayGameMove(BoardState, move, mover);
      mover = !mover;
    }
  }
  RestoreSnapshot(game);
  UpdateGamePhase(BoardState, full_move_number);
  if (book_learn_file)
    update.journal_text = LearnRecordText(line, plies, side, value, depth, rating_difference);
  if (progress) {
    update.progress_path = progress->path;
    update.progress_text = progress->text;
  }
  return CommitLearning(BookLearnTarget(), update, "book.lrn", book_file.path);
}

void LearnBookResult(Side side, int value, int depth, int flag, int force) {
  if (!(learning_mode & LEARN_BOOK) || moves_since_book == 0) return;
  const int m = moves_since_book;
  // The line ends where the program left the book, known when the first move
  // out of book is reported (the counters are then as after that move).
  if (m == 1 && !force) book_exit_ply = 2 * full_move_number - 2 - (side ? 0 : 1);
  if (!force) {
    if (m <= LEARN_MOVES) {
      learned_values[m] = value;
      learned_depths[m] = depth;
      return;
    }
    if (m > LEARN_MOVES + 1) return;
  }
  if (book_learning_done) return;
  book_learning_done = true;
  const int count = m < LEARN_MOVES ? m : LEARN_MOVES;
  if (count < 2 && !flag) return;

  int v = value;
  int d = depth;
  if (!flag) {
    const LearnedResult r = ChooseLearnedValue(learned_values, learned_depths, count, depth);
    LogPrint(1, "Learning analysis ...\n");
    LogPrint(1, "worst=%d  best=%d  baw=%d  wab=%d\n", r.worst, r.best, r.baw, r.wab);
    for (int i = 1; i <= count; i++) LogPrint(1, "%d(%d) ", learned_values[i], learned_depths[i]);
    LogPrint(1, "\n");
    v = LearnScale(r.value, r.depth, rating_own - rating_opponent, r.value < 0);
    d = r.depth;
  }

  // The plies before the program's first move out of book, the opponent's last.
  const int plies = book_exit_ply >= 0 ? book_exit_ply : 2 * full_move_number - 2 * m - (side ? 0 : 1);
  static LearnLine line;
  line.plies = 0;
  line.standard_start = false;
  for (int k = 0; k < plies && k < LEARN_LINE_PLIES; k++) {
    if (!GameMoveText(k, line.moves[k], sizeof line.moves[k])) break;
    line.plies = k + 1;
  }
  LearnBookLine(line, side, v, d, rating_own - rating_opponent);
}

void ResetBookLearning() {
  book_learning_done = false;
  book_exit_ply = -1;
  std::memset(learned_values, 0, sizeof learned_values);
  std::memset(learned_depths, 0, sizeof learned_depths);
}
