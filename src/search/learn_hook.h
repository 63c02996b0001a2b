// What the search asks of position learning at the start of a search. Provided
// by the book layer (book/learn_position.cpp).
#pragma once

// Stores the learned positions in the transposition table while the game is
// still within ten program moves of the book.
void LoadPositionLearning();
