/*
 * Judges a position from its men and from the move generator. EPDIsLegal checks codes and counts
 * first, then check and the en-passant target. Checkmate and stalemate both mean no legal move and
 * differ in whether the active king is attacked; these two read the stored king squares, which
 * must match the board.
 */
#include "epdkit/epd_rules.h"

#include "epdkit/epd_moves.h"

bool EPDIsLegal(const EPDPosition& pos) {
  int count[2][7] = {};
  for (int sq = 0; sq < 64; sq++) {
    const uint8_t man = pos.board[sq];
    if (man == 0) continue;
    const int kind = EPDKindOf(man);
    // Passing this test leaves a colour of 0 or 1 and a kind of 1 to 6, which keeps the indexes
    // into count in range.
    if (kind < EPD_PAWN || kind > EPD_KING || (man & 0xf0)) return false;
    if (kind == EPD_PAWN && (EPDRankOf(sq) == 0 || EPDRankOf(sq) == 7)) return false;
    count[EPDColourOf(man)][kind]++;
  }
  for (int colour = 0; colour < 2; colour++) {
    const int* c = count[colour];
    if (c[EPD_KING] != 1 || c[EPD_PAWN] > 8) return false;
    // Men beyond the starting numbers must be promoted pawns. Three knights and two queens make 1
    // + 1 = 2, so at most six pawns may remain.
    const int promoted = (c[EPD_KNIGHT] > 2 ? c[EPD_KNIGHT] - 2 : 0) +
                         (c[EPD_BISHOP] > 2 ? c[EPD_BISHOP] - 2 : 0) + (c[EPD_ROOK] > 2 ? c[EPD_ROOK] - 2 : 0) +
                         (c[EPD_QUEEN] > 1 ? c[EPD_QUEEN] - 1 : 0);
    if (promoted > 8 - c[EPD_PAWN]) return false;
  }
  // The king squares are recomputed on a copy, so the check test does not depend on the caller
  // having kept them up to date.
  EPDPosition probe = pos;
  EPDFindKings(probe);
  if (EPDInCheck(probe, probe.active ^ 1)) return false;
  if (pos.ep != EPD_NO_SQUARE) {
    // The pawn that moved two squares stands in front of the target, and the
    // target and the square it came from are empty.
    const int mover = pos.active ^ 1;
    const int step = mover == EPD_WHITE ? 8 : -8;
    // This test must come first, as it keeps ep + step and ep - step on the board. After e2e4 the
    // target is 20, the pawn stands on 28 and came from 12.
    if (EPDRankOf(pos.ep) != (mover == EPD_WHITE ? 2 : 5)) return false;
    if (pos.board[pos.ep + step] != EPDMan(mover, EPD_PAWN) || pos.board[pos.ep] || pos.board[pos.ep - step])
      return false;
  }
  return true;
}

bool EPDIsCheckmate(const EPDPosition& pos) { return EPDInCheck(pos, pos.active) && !EPDHasLegalMove(pos); }

bool EPDIsStalemate(const EPDPosition& pos) { return !EPDInCheck(pos, pos.active) && !EPDHasLegalMove(pos); }

bool EPDIsInsufficient(const EPDPosition& pos) {
  int minors = 0, bishop_colours = 0;
  for (int sq = 0; sq < 64; sq++) {
    switch (EPDKindOf(pos.board[sq])) {
      case EPD_PAWN:
      case EPD_ROOK:
      case EPD_QUEEN: return false;
      case EPD_KNIGHT:
        minors++;
        bishop_colours |= 4;  // a knight beside any other man can help mate
        break;
      case EPD_BISHOP:
        minors++;
        bishop_colours |= 1 << ((EPDFileOf(sq) + EPDRankOf(sq)) & 1);
        break;
      default: break;
    }
  }
  // Bits 1 and 2 record the bishops' square colours and 4 a knight. Two knights give 4 and bishops
  // on both colours give 3, so neither counts as insufficient.
  return minors <= 1 || bishop_colours == 1 || bishop_colours == 2;
}
