#include "epdkit/epd_tbprobe.h"

#include <algorithm>

#include "epdkit/epd_moves.h"
#include "epdkit/epd_tbclass.h"
#include "epdkit/epd_tbfile.h"

namespace {

bool CastlingPossible(const EPDPosition& pos) {
  const uint8_t wk = EPDMan(EPD_WHITE, EPD_KING), wr = EPDMan(EPD_WHITE, EPD_ROOK);
  const uint8_t bk = EPDMan(EPD_BLACK, EPD_KING), br = EPDMan(EPD_BLACK, EPD_ROOK);
  return ((pos.castling & EPD_CASTLE_WK) && pos.board[4] == wk && pos.board[7] == wr) ||
         ((pos.castling & EPD_CASTLE_WQ) && pos.board[4] == wk && pos.board[0] == wr) ||
         ((pos.castling & EPD_CASTLE_BK) && pos.board[60] == bk && pos.board[63] == br) ||
         ((pos.castling & EPD_CASTLE_BQ) && pos.board[60] == bk && pos.board[56] == br);
}

// The stored value of the men on the board, side to move as given; the files
// hold no castling or en-passant rights.
bool ProbeStored(const EPDPosition& pos, const std::string& directory, int16_t& value, std::string* damaged) {
  EPDClassSlot slot;
  if (!EPDClassSlotOf(pos, slot)) return false;
  EPDClassLayout layout;
  EPDLayoutOf(slot.index, layout);
  const std::string path = EPDTablebaseFileName(directory, slot.index, slot.side);
  const EPDTablebaseLookup found = EPDReadTablebaseValue(path, layout, slot.side, slot.position, value);
  if (found == EPD_TB_DAMAGED_FILE && damaged) *damaged = path;
  return found == EPD_TB_FOUND;
}

}  // namespace

bool EPDProbeTablebase(const EPDPosition& pos, const std::string& directory, int16_t& value,
                       std::string* damaged) {
  if (CastlingPossible(pos)) return false;
  // An en-passant capture is one move more than the file knows of: it is
  // played here, and the better of it and the stored value is the value. When
  // the captures are the only moves, the stored value (a mate or stalemate
  // without them) does not count.
  EPDMoveList list;
  EPDGenerateLegal(pos, list);
  int16_t best = EPD_TB_NO_POSITION;
  bool other_moves = list.count == 0;
  for (int i = 0; i < list.count; i++) {
    if (!(list.moves[i].flags & EPD_MOVE_EN_PASSANT)) {
      other_moves = true;
      continue;
    }
    EPDPosition next = pos;
    EPDExecute(next, list.moves[i]);
    int16_t child;
    if (!ProbeStored(next, directory, child, damaged)) return false;
    best = std::max(best, EPDValueFromMover(child));
  }
  if (other_moves) {
    int16_t stored;
    if (!ProbeStored(pos, directory, stored, damaged)) return false;
    best = std::max(best, stored);
  }
  value = best;
  return true;
}
