// The static evaluation and its state.
#pragma once

// Largest swings met so far by the king terms and the piece terms; the lazy exits
// of the evaluation use them as margins. They only grow during a search.
extern int max_king_swing;
extern int max_piece_swing;
