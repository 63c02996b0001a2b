// Text renderings shared by every output: moves in SAN, times and scores. Each
// returns a buffer of its own that its next call overwrites.
#pragma once

#include <cstdint>

#include "board/types.h"

// SAN of a move of side wtm in the current position (state ply_state[0]).
const char* FormatMove(Move move, int wtm);
// The same in a position inside a tree, whose state is ply_state[ply].
const char* FormatMoveAt(int ply, Move move, int wtm);

// The long form of a move, read off the move word alone and never played: piece
// letter, from-square, 'x' for a capture, to-square, "=" and the promotion letter.
const char* FormatMoveLong(Move move);
// Coordinate text of a move (e2e4, e7e8Q), as front ends read it.
const char* CoordinateText(Move move);

// Times in hundredths of a second.
const char* FormatTime(uint32_t time);       // "%3u:%02u" above 59.99 s, else "%6.2f"
const char* FormatTimeShort(uint32_t time);  // "%u:%02u" above 59.99 s, else "%6.2f"
const char* FormatClock(uint32_t time);      // hours and minutes, "%3u:%02u"

// Scores in 1/1000 pawn, with mate distances and infinite bounds spelled out.
const char* FormatScore(int score);
const char* FormatScoreWide(int score);  // the same, eight characters wide
