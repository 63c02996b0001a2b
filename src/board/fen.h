// Setting up a position from a line of FEN-like text (placement, side to move,
// castling flags and an en-passant square; no move counters).
#pragma once

#include <cstdio>

#include "board/position.h"
#include "board/types.h"

// Reads one line (at most 79 characters) from stream, or when use_initial_text is 1
// takes initial_position_text, and sets it up. Problems are reported and handled as
// the dialect defines; success and failure show only in the position and messages.
void LoadFen(FILE* stream, int use_initial_text);

// Whose text is read: the console's and the files' (as the dialect defines), or
// a front end's of protocol 2 or UCI, which must name the side to move and whose
// castling flags that the board does not allow are dropped (and said), not
// answered with the initial position.
enum FenReading { FEN_AS_DEFINED, FEN_FROM_FRONT_END };

// The same on a text already in hand; from_initial_text tells that it is the
// configured initial position (its own fall-back is the standard position).
void LoadFenText(const char* text, int from_initial_text, FenReading reading = FEN_AS_DEFINED);

// Sets up text as the root position and nothing else: no message to the log,
// nothing above the board forgotten, the repetition lists emptied. Returns 0, with
// the position unchanged, when the text is no playable position or its castling
// flags do not match the board (each reported as LoadFen reports it).
int SetUpFenQuietly(const char* text);

// Writes the current position in the same dialect: placement, " w " or " b ", the
// castling letters and the en-passant target square (after a blank when asked).
// Returns the number of characters written; the buffer must hold at least 100.
int WriteFen(char* out, Side side, int blank_before_target);
// The same for a board (64 piece codes, a1 first) and root record of its own,
// such as the game's position kept while a search moves the board.
int WriteFenFrom(const int8_t* board, const PlyState& root, char* out, Side side, int blank_before_target);
