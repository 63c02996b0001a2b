// Choosing among the book moves of a position: the candidates' weights in each
// selection mode, the sorts and cut-offs, the preference for flagged moves and the
// random draw. Pure functions over the candidate list; the probe fills it.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/types.h"

// Every root move can be a candidate, so the list never overflows.
constexpr int BOOK_MAX_CANDIDATES = MAX_MOVES_PER_POSITION;

struct BookCandidate {
  Move move;
  int flags;
  int wins;  // games won by the side to move
  int draws;
  int losses;
  int learned;  // learned value
  int learn_count;
  int development;  // change of the development term the move makes
  int score;        // positional score after the move
  double weight;
};

// The smallest learned value of the candidates, or 0 when none is negative.
int BookLearnedFloor(const BookCandidate* candidates, int count);

// Weights of the selection mode (0..7); then the moves flagged "!" or "!!" get
// weight and wins one above the largest weight, so that they come first.
void BookWeights(BookCandidate* candidates, int count, int mode);

// Most played first (wins plus draws); equal ones keep their order.
void SortBookByGames(BookCandidate* candidates, int count);
// Heaviest first; equal ones keep their order.
void SortBookByWeight(BookCandidate* candidates, int count);

// Modes 2, 3 and 4 drop, from the first rarely played move on, the moves played
// less than a fifth as often as the first that are neither heavy nor flagged
// good. Returns the new count.
int CutRarelyPlayed(const BookCandidate* candidates, int count, int mode);
// Mode 3 drops the moves from the first one whose weight is 0 or less (the list
// sorted by weight). Returns the new count.
int CutUnlearned(const BookCandidate* candidates, int count, int mode);

// Keeps the moves the accepted flags prefer: "!!", else "!", else "=", else any
// accepted flag, else all. forced is set when "!!" or "!" chose. Returns the count.
int PreferFlaggedMoves(BookCandidate* candidates, int count, int accept_flags, int* forced);

// The candidate a random number r picks among the first count, in proportion to
// its wins, or in modes 3 and 4 to its squared learned value above floor.
int PickBookMove(const BookCandidate* candidates, int count, int mode, int floor, uint32_t r);
