// Setting up a position square by square from words read on the command stream.
#pragma once

// Reads words until "end" or ".": piece letter + square places a man of the current
// colour ("x" empties the square), "#" clears the board, "c" toggles the colour,
// "white"/"black" set it, "d" shows the board. On leaving, the castling rights are
// derived and a new game starts from the edited position with White to move, and
// the result is 1. A board without exactly one king a side is refused with a
// message and the position before the editing is kept: the result is 0.
int EditBoard();

// Applies one editing word; returns 1 when the word ends the editing.
int EditBoardWord(const char* word);
