// Commentary lines for a chess server (kibitz, whisper, channel tells) and the
// thinking line a front end shows with "post". The search hands its new best
// moves and finished iterations to this service; the driver, which owns the
// interface settings, provides it (driver/commentary.cpp).
#pragma once

#include <cstdint>

// Kinds of commentary.
constexpr int COMMENT_MATE = 1;       // value: signed mate distance in moves
constexpr int COMMENT_MOVE = 2;       // after the program's move
constexpr int COMMENT_LINE = 3;       // the principal variation
constexpr int COMMENT_TEXT = 4;       // free text
constexpr int COMMENT_ITERATION = 5;  // an iteration finished
constexpr int COMMENT_NEW_BEST = 6;   // a new best move within an iteration
constexpr int COMMENT_FAIL_LOW = 7;   // the root failed low (value: the bound); only for
                                      // the front ends that show bounds

// Prints the lines the kibitz and whisper levels ask for, then the thinking line
// when post_mode is on. Writes standard output only.
void PrintCommentary(int type, int depth, int time, int value, unsigned int nodes, int flag, const char* text);
