/*
 * Filters pseudo-legal moves by playing each one on the position itself, testing the mover's king
 * for check and taking the move back, so pos changes during a call but is restored on return.
 */
#include "board/legal_moves.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"

bool IsLegalMove(Position& pos, int ply, Side side, Move move) {
  // DoMove needs a pseudo-legal move, so that test comes first.
  if (!move || !IsMoveValid(pos, ply, side, move)) return false;
  DoMove(pos, ply, move, side);
  const bool legal = !InCheck(pos, side);
  UndoMove(pos, ply, move, side);
  return legal;
}

int GenLegalMoves(Position& pos, int ply, Side side, Move* out) {
  Move generated[MAX_MOVES_PER_POSITION];
  const Move* const end = GenQuietMoves(pos, ply, side, GenCaptures(pos, ply, side, generated));
  int count = 0;
  for (const Move* m = generated; m < end; m++) {
    DoMove(pos, ply, *m, side);
    if (!InCheck(pos, side)) out[count++] = *m;
    UndoMove(pos, ply, *m, side);
  }
  return count;
}
