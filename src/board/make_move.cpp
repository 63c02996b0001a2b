#include "board/make_move.h"

#include "board/display.h"
#include "board/make_move_inline.h"
#include "board/random.h"
#include "board/repetition.h"
#include "board/side_access.h"
#include "board/tables.h"
#include "platform/output.h"

namespace move_making {

void ReportKingCapture(int ply, int from, int to, int piece) {
  LogPrint(1, "captured a king\n");
  LogPrint(1, "piece=%d,from=%d,to=%d,captured=%d\n", piece, from, to, 3);
  LogPrint(1, "ply=%d\n", ply);
  if (log_stream) PrintBoard(log_stream);
}

}  // namespace move_making

using move_making::DoMoveT;
using move_making::UndoMoveT;

void DoMove(int ply, Move move, Side side) {
  if (side) DoMoveT<1>(ply, move);
  else DoMoveT<0>(ply, move);
}

void UndoMove(int ply, Move move, Side side) {
  if (side) UndoMoveT<1>(ply, move);
  else UndoMoveT<0>(ply, move);
}

void PlayGameMove(Move move, Side side) {
  DoMove(0, move, side);
  if (ply_state[1].fifty_count == 0) ClearRepetitionLists();
  if (ply_state[1].white_castle_rights < 0) ply_state[1].white_castle_rights = 0;
  if (ply_state[1].black_castle_rights < 0) ply_state[1].black_castle_rights = 0;
  ply_state[0] = ply_state[1];
  AppendRepetition(!side, BoardState.hash_key);
}
