// The game's position while a search runs. The search moves the one board
// through its tree, so the commands that show or write the position from inside
// a search read the copy kept when the search began.
#pragma once

#include <cstdint>

#include "board/position.h"

struct GamePosition {
  int8_t board[64];  // piece codes, a1 first
  PlyState root;     // castling rights and en-passant target
  Side side;         // the side to move in the game
};

// Keeps the current position as the game's, just before a search of the game's
// position starts; forgotten when that search has ended (searches do not nest).
void KeepGamePosition();
void ForgetGamePosition();

// The game's position for a command: the live board when no search runs, the
// kept copy during a search of the game; nullptr during a search that kept none
// (an annotation, a test suite), when the command must be refused.
const GamePosition* GamePositionNow();
