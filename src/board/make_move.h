// Playing a move on a position and taking it back, every field kept exact.
#pragma once

#include "board/position.h"
#include "board/random.h"
#include "board/types.h"

// Plays move for side at ply: reads pos.ply_state[ply], writes pos.ply_state[ply + 1]
// and the saved keys of ply. The move must be pseudo-legal; legality is the caller's.
void DoMove(Position& pos, int ply, Move move, Side side);
// Reverses the DoMove made at ply with the same move and side.
void UndoMove(Position& pos, int ply, Move move, Side side);
// Plays a game move on pos and makes the result the new root: ply_state[0] and the
// repetition lists follow. The caller flips the side and advances the move number.
void PlayGameMove(Position& pos, Move move, Side side);

// The key the position will most likely have after move: the man's own keys, a
// victim's on the destination, a promotion's, and the lapse of the en-passant
// square. Castling rights given up, a castling rook, an en-passant victim and a
// new en-passant square are left out, so after those moves it can differ. It
// serves to start loading a table entry before the move is made, where a wrong
// guess costs only the load.
inline uint64_t KeyAfterMove(const Position& pos, int ply, Move move, Side side) {
  const int from = From(move);
  const int to = To(move);
  uint64_t key = pos.hash_key ^ piece_keys[side][Piece(move)][from] ^
                 piece_keys[side][Promote(move) ? Promote(move) : Piece(move)][to];
  if (Captured(move)) key ^= piece_keys[!side][Captured(move)][to];
  if (pos.ply_state[ply].ep_target_square) key ^= enpassant_keys[pos.ply_state[ply].ep_target_square];
  return key;
}
