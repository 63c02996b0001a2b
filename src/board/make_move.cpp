/*
 * Turns the run-time side into a compile-time one and forwards to the inline templates. A game
 * move takes the same path at ply 0, after which the state written for ply 1 is folded back into
 * the root record.
 */
#include "board/make_move.h"

#include "board/display.h"
#include "board/make_move_inline.h"
#include "board/random.h"
#include "board/repetition.h"
#include "board/side_access.h"
#include "board/tables.h"
#include "platform/output.h"

namespace move_making {

void ReportKingCapture(const BoardStateRecord& b, int ply, int from, int to, int piece) {
  LogPrint(1, "captured a king\n");
  LogPrint(1, "piece=%d,from=%d,to=%d,captured=%d\n", piece, from, to, 3);
  LogPrint(1, "ply=%d\n", ply);
  if (log_stream) PrintBoardFrom(log_stream, b.board);
}

}  // namespace move_making

using move_making::DoMoveT;
using move_making::UndoMoveT;

void DoMove(Position& pos, int ply, Move move, Side side) {
  if (side) DoMoveT<1>(pos, ply, move);
  else DoMoveT<0>(pos, ply, move);
}

void UndoMove(Position& pos, int ply, Move move, Side side) {
  if (side) UndoMoveT<1>(pos, ply, move);
  else UndoMoveT<0>(pos, ply, move);
}

void PlayGameMove(Position& pos, Move move, Side side) {
  DoMove(pos, 0, move, side);
  PlyState& next = pos.ply_state[1];
  // No earlier position can recur after a capture or pawn move. The clearing must precede the
  // append below, or the new position would be wiped too.
  if (next.fifty_count == 0) ClearRepetitionLists(pos);
  // The -4 that castling leaves becomes plain 0 at the root.
  if (next.white_castle_rights < 0) next.white_castle_rights = 0;
  if (next.black_castle_rights < 0) next.black_castle_rights = 0;
  pos.ply_state[0] = next;
  AppendRepetition(pos, !side, pos.hash_key);
}
