#include "epdkit/epd_tbprobe.h"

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

bool EnPassantPossible(const EPDPosition& pos) {
  EPDMoveList list;
  EPDGenerateLegal(pos, list);
  for (int i = 0; i < list.count; i++) {
    if (list.moves[i].flags & EPD_MOVE_EN_PASSANT) return true;
  }
  return false;
}

}  // namespace

bool EPDProbeTablebase(const EPDPosition& pos, const std::string& directory, int16_t& value) {
  bool flipped = false;
  const int index = EPDClassOfPosition(pos, flipped);
  if (index < 0 || CastlingPossible(pos) || EnPassantPossible(pos)) return false;
  EPDClassLayout layout;
  EPDLayoutOf(index, layout);
  // Units in layout order; with the colours exchanged, Black's men become
  // White's on the board turned over.
  EPDClassSquares squares{};
  bool used[EPD_TB_MAX_MEN] = {};
  const int flip = flipped ? 56 : 0;
  for (int sq = 0; sq < 64; sq++) {
    uint8_t man = pos.board[sq];
    if (man == 0) continue;
    if (flipped) man ^= 8;
    if (EPDKindOf(man) == EPD_KING) {
      (EPDColourOf(man) == EPD_WHITE ? squares.white_king : squares.black_king) = sq ^ flip;
      continue;
    }
    for (int i = 0; i < layout.men; i++) {
      if (!used[i] && layout.man[i] == man) {
        used[i] = true;
        squares.man[i] = sq ^ flip;
        break;
      }
    }
  }
  const int side = pos.active ^ (flipped ? 1 : 0);
  return EPDReadTablebaseValue(EPDTablebaseFileName(directory, index, side), layout, side,
                               EPDClassIndexOf(layout, squares), value);
}
