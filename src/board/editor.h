// Setting up a position square by square from words read on the command stream.
#pragma once

// Reads words until "end" or ".": piece letter + square places a man of the current
// colour ("x" empties the square), "#" clears the board, "c" toggles the colour,
// "white"/"black" set it, "d" shows the board. On leaving, the castling rights are
// derived and a new game starts from the edited position with White to move.
void EditBoard();

// Applies one editing word; returns 1 when the word ends the editing.
int EditBoardWord(const char* word);
