// Game annotation: a stored game replayed with a search of the chosen side's
// moves, written out with comments where the program finds clearly better moves.
#pragma once

// The dialogue (file, colours, move range, margin, time per move and the
// optional number of alternatives, each read from the input), the replay and the
// annotated copy "<file>.can". Leaves the position at the last move replayed.
void AnnotateGame();
