// Reading a move typed by a person, sent by a front end or read from a file.
#pragma once

#include "board/position.h"
#include "board/types.h"

// Autoplayer mode: the autoplayer cannot name a promotion piece, so a coordinate
// move's promotion is always taken as a queen.
extern int auto232_enabled;

// The move text means for side in the game's position (state ply_state[0]),
// or 0. Without silent, a failure prints "illegal move.", "move is ambiguous." or
// "unrecognizable move." through LogPrint at level 0.
Move ParseMove(const char* text, Side side, int silent);

// The same in pos at ply, a position reached inside a tree.
Move ParseMoveAt(Position& pos, int ply, const char* text, Side side, int silent);

// The same against a list of moves already known to be legal (the root list of a
// running search): no move is generated and no legality test is made.
Move ParseMoveInList(const char* text, Side side, int silent, const Move* list, int count);

// True when text is move written whole in coordinates (e2e4, e7e8q, either case
// of the promotion letter), with nothing before or after it.
bool IsCoordinateTextOf(const char* text, Move move);
// True when text is move, for side in the root position, written whole: in
// coordinates, or as its SAN (with or without the check mark).
bool IsWholeTextOf(const char* text, Move move, Side side);
