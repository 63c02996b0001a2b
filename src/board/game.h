// The game: its position and move counter. Commands, files, the book and the
// front ends work on it; a search copies it into its worker and never touches it.
#pragma once

#include "board/position.h"

extern Position BoardState;  // the game's current position
// Its records, by the names the game's code has always used.
inline constexpr auto& ply_state = BoardState.ply_state;
inline constexpr auto& key_before_move = BoardState.key_before_move;
inline constexpr auto& pawn_key_before_move = BoardState.pawn_key_before_move;
inline constexpr auto& repetition_keys = BoardState.repetition_keys;
inline constexpr auto& repetition_fill = BoardState.repetition_fill;

extern Side side_to_move;     // 1 White, 0 Black: the side to move in the game
extern int full_move_number;  // the game's full-move number, shown in prompts and records
