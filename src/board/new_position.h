// What the layers above the board forget when a new position is set up. The
// board calls these whenever it sets up a position (a FEN text, the starting
// position); the driver, which knows every layer, provides them
// (driver/new_position.cpp).
#pragma once

void ResetEvaluationState(int opening);  // game-phase flags and lazy-evaluation margins
void ResetGameStateForNewPosition();     // killers, history, remembered lines, book count
