/*
 * Resets a position to an empty board or the initial array and derives the king squares by
 * scanning the board. Those squares duplicate what the board holds, so code that writes men into
 * it directly must call EPDFindKings afterwards, as EPDSetInitial does.
 */
#include "epdkit/epd_position.h"

#include <cstring>

void EPDClear(EPDPosition& pos) {
  std::memset(pos.board, 0, sizeof pos.board);
  pos.active = EPD_WHITE;
  pos.castling = 0;
  pos.ep = EPD_NO_SQUARE;
  pos.king[0] = pos.king[1] = EPD_NO_KING;
  pos.hmvc = 0;
  pos.fmvn = 1;
}

void EPDSetInitial(EPDPosition& pos) {
  static constexpr int kBackRank[8] = {EPD_ROOK, EPD_KNIGHT, EPD_BISHOP, EPD_QUEEN,
                                       EPD_KING, EPD_BISHOP, EPD_KNIGHT, EPD_ROOK};
  EPDClear(pos);
  for (int file = 0; file < 8; file++) {
    pos.board[file] = EPDMan(EPD_WHITE, kBackRank[file]);
    pos.board[8 + file] = EPDMan(EPD_WHITE, EPD_PAWN);
    pos.board[48 + file] = EPDMan(EPD_BLACK, EPD_PAWN);
    pos.board[56 + file] = EPDMan(EPD_BLACK, kBackRank[file]);
  }
  pos.castling = EPD_CASTLE_WK | EPD_CASTLE_WQ | EPD_CASTLE_BK | EPD_CASTLE_BQ;
  EPDFindKings(pos);
}

void EPDFindKings(EPDPosition& pos) {
  pos.king[0] = pos.king[1] = EPD_NO_KING;
  for (int sq = 0; sq < 64; sq++) {
    // The scan runs upwards, so with two kings of one colour the higher square is kept.
    if (EPDKindOf(pos.board[sq]) == EPD_KING) pos.king[EPDColourOf(pos.board[sq])] = static_cast<uint8_t>(sq);
  }
}
