/*
 * Draws a position as a text grid, a8 at the top left, by turning each signed piece code into a
 * two-character cell; the form without a board argument passes the current position's squares to
 * the other.
 */
#include "board/display.h"

#include "board/game.h"
#include "board/position.h"

namespace {

const char* CellText(int code) {
  switch (code) {
    case PAWN: return "P ";
    case KNIGHT: return "N ";
    case KING: return "K ";
    case BISHOP: return "B ";
    case ROOK: return "R ";
    case QUEEN: return "Q ";
    case -PAWN: return "*P";
    case -KNIGHT: return "*N";
    case -KING: return "*K";
    case -BISHOP: return "*B";
    case -ROOK: return "*R";
    case -QUEEN: return "*Q";
    default: return "  ";
  }
}

}  // namespace

void PrintBoard(FILE* out) { PrintBoardFrom(out, BoardState.board); }

void PrintBoardFrom(FILE* out, const int8_t* board) {
  std::fprintf(out, "\n       +---+---+---+---+---+---+---+---+\n");
  // Squares are stored a1 first, so ranks run downward from 7: the first cell printed is index 56,
  // a8.
  for (int rank = 7; rank >= 0; rank--) {
    std::fprintf(out, "   %2d  ", rank + 1);
    for (int file = 0; file < 8; file++) std::fprintf(out, "| %s", CellText(board[8 * rank + file]));
    std::fprintf(out, "|\n");
    std::fprintf(out, "       +---+---+---+---+---+---+---+---+\n");
  }
  std::fprintf(out, "         a   b   c   d   e   f   g   h\n\n");
  std::fflush(out);
}
