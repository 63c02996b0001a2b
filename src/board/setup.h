// Rebuilding the position record from the mailbox, and the initial position.
#pragma once

#include "board/position.h"

// FEN-like text that replaces the standard starting position when not empty.
extern char initial_position_text[256];

// Rebuilds every bitboard, key and counter of pos from pos.board and
// pos.ply_state[ply]; for the root record both repetition lists are emptied.
void SetBoardState(Position& pos, int ply);

// The game's position (board/game.h) becomes the standard starting
// position, or initial_position_text when one is set.
void InitialPosition();
// The standard starting position, whatever initial_position_text holds.
void StandardStartingPosition();
// Only its men and root state (the repetition lists emptied), nothing above the board.
void StandardStartingBoard();

// Recomputes hash_key and pawn_hash_key from pos's mailbox and pos.ply_state[ply].
void ComputeKeys(const Position& pos, int ply, uint64_t* hash_key, uint64_t* pawn_hash_key);
