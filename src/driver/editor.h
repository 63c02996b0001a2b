// Setting up a position square by square from words read on the command stream.
#pragma once

// Reads words until "end" or ".": piece letter + square places a man of the current
// colour ("x" empties the square), "#" clears the board, "c" toggles the colour,
// "white"/"black" set it, "d" shows the board. At the console the colour starts as
// the side to move and the new game starts with White to move; in xboard mode it
// starts as White and the side to move stays as it was, as front ends expect. On
// leaving, the castling rights are derived and a new game starts from the edited
// position; the result is 1. A board the program cannot play from (see
// WhyImpossible) is refused with a message and the position before the editing is
// kept: the result is 0.
int EditBoard();

// Applies one editing word; returns 1 when the word ends the editing.
int EditBoardWord(const char* word);
