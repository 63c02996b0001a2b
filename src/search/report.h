// What a search tells the front end that started it. The front end installs a
// reporter of its own (the console's text, xboard protocol 2's thinking lines,
// UCI's info lines); the search hands every report to the installed one and
// never asks which protocol is active. Only the first worker reports.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/types.h"
#include "search/search_state.h"

// Kinds of commentary.
constexpr int COMMENT_MATE = 1;       // value: signed mate distance in moves
constexpr int COMMENT_MOVE = 2;       // after the program's move
constexpr int COMMENT_LINE = 3;       // the principal variation
constexpr int COMMENT_TEXT = 4;       // free text
constexpr int COMMENT_ITERATION = 5;  // an iteration finished
constexpr int COMMENT_NEW_BEST = 6;   // a new best move within an iteration
constexpr int COMMENT_FAIL_LOW = 7;   // the root failed low (value: the bound); only for
                                      // the front ends that show bounds

// One report of the root: a new best line, a fail high or low, an iteration's end.
struct RootReport {
  int depth;               // the iteration, in plies
  uint32_t elapsed;        // hundredths of a second since the search started
  int score;               // the root side's view
  int shown_score;         // as shown: from White's view during analysis
  uint64_t nodes;          // all workers together
  int selective_depth;     // deepest ply reached (the root is ply 1)
  Side side;               // the side to move at the root
  const LineRecord* line;  // the root line, slots 1..line_end
  Move move;               // the root move a fail high or low concerns
  int bound;               // 0 exact, 1 a lower bound (fail high), -1 an upper bound (fail low)
  const char* text;        // the line in SAN, each move after a blank, with its marks
  int hashfull;            // permille of the table used by this search
  bool shown;              // worth showing: the search is past its noise, or found a mate; a
                           // new best line that is not is still its last line's text
  int rank;                // of several lines searched, this one's place (1 the best); 0 when
                           // the search looks for the best line alone
};

// The root move a search takes up next.
struct CurrentMoveReport {
  int depth;
  uint32_t elapsed;
  uint64_t nodes;
  Move move;
  int number;  // 1 for the first root move
  int count;   // root moves in all
  Side side;
  Position* root;  // the root position, for the move's text (its scratch ply is free)
};

class SearchReporter {
 public:
  virtual ~SearchReporter() = default;
  // The search begins its iterations (first is the first iteration's depth) or has
  // no iteration to run: no legal move, or a single one it plays at once.
  virtual void SearchStarts(int first) = 0;
  virtual void NoMoves() = 0;
  virtual void OnlyMove(Move move, const char* san) = 0;
  // Root reports within and at the end of an iteration. NewBest comes for every
  // new best line, shown or not.
  virtual void NewBest(const RootReport& report) = 0;
  virtual void FailHigh(const RootReport& report) = 0;
  virtual void FailLow(const RootReport& report) = 0;
  virtual void IterationEnds(const RootReport& report) = 0;
  virtual void CurrentMove(const CurrentMoveReport& report) = 0;
  // A clock check of a long search: the iteration and the time so far.
  virtual void Progress(int depth, uint32_t elapsed) = 0;
  // Commentary lines for a chess server and the thinking line of a front end.
  virtual void Commentary(int type, int depth, int time, int value, unsigned int nodes, int flag,
                          const char* text) = 0;
  // A line the user should read once, outside any thinking line.
  virtual void Notice(const char* text) = 0;
};

// The reporter searches report to: a silent one until a front end installs its own.
SearchReporter& Reporter();
void InstallReporter(SearchReporter* reporter);

// Commentary through the installed reporter (the book's lines, the driver's mates).
void PrintCommentary(int type, int depth, int time, int value, unsigned int nodes, int flag, const char* text);
