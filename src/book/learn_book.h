// Book learning: the scores of the program's first ten searches after it left the
// book judge the line that led there, and that judgement is written into the book
// records of the line and appended to book.lrn.
#pragma once

#include <cstdint>
#include <string>

#include "board/types.h"

constexpr int LEARN_MOVES = 10;  // searches out of book that judge the line

// Search value and depth of the n-th program move out of book, n = 1..10.
extern int learned_values[LEARN_MOVES + 1];
extern int learned_depths[LEARN_MOVES + 1];

// What the scores of a line say: the extremes, the best after the worst (baw),
// the worst after the best (wab), and the value and depth learned from them.
struct LearnedResult {
  int best;
  int worst;
  int baw;
  int wab;
  int value;
  int depth;
};

// The judgement of values[1..count] (depths alike): the best value when it comes
// back at or after the first low point, else the worst. The depth is the largest
// one stored with the chosen value, or depth when that is larger.
LearnedResult ChooseLearnedValue(const int* values, const int* depths, int count, int depth);

// Scales a search value by depth (0..19) and by the rating difference: a good
// result against a stronger opponent and a bad one against a weaker count most.
int LearnScale(int value, int depth, int rating_difference, int negative);

// The share of the learned value given to ply (0 = the first move of the line) of
// a line of plies moves: later moves get more; the opponent's moves the opposite.
int LearnShare(int value, int ply, int plies, bool opponents_move);

// A book_learn word after learning share once more: a running average weighted by
// the times learned (at most 5 for a heavy loss once five results are in), the
// count held at 255.
uint32_t LearnedWord(uint32_t book_learn, int share);

// A line of the game: the move texts of its first plies, from the position the
// game began in ("" for a half-move that was skipped), or from the standard
// starting position for a line read from a learning file.
constexpr int LEARN_LINE_PLIES = 600;
constexpr int LEARN_MOVE_TEXT = 12;
struct LearnLine {
  int plies;
  bool standard_start;
  char moves[LEARN_LINE_PLIES][LEARN_MOVE_TEXT];
};

// An import's progress, written with the update it belongs to: the file at
// path gets text.
struct LearnProgress {
  std::string path;
  std::string text;
};

// Learns value (final, not scaled again) for line, played by side: each book
// record of the line gets its share, and the line goes to book.lrn with value,
// depth and the rating difference, both or neither (and with them the
// progress, when given). The game position is left as it was. False when
// nothing could be learned.
bool LearnBookLine(const LearnLine& line, Side side, int value, int depth, int rating_difference,
                   const LearnProgress* progress = nullptr);

// Called after each program move with force 0: keeps the value and depth of the
// first ten moves out of book, and learns when the eleventh is reported. With
// force 1 (the game ends) it learns at once from what it has. With flag 1 the
// value is learned as it stands instead of through the scores. Learns once per game.
void LearnBookResult(Side side, int value, int depth, int flag, int force);

// Sets up the position the game began in (the standard one or the configured
// start text), or with standard set the standard one, touching nothing above
// the board. False when it cannot.
bool SetUpLineStart(bool standard);

// A new game: its own ten scores, its own learning.
void ResetBookLearning();
