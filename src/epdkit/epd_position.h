// The toolkit's own position: 64 squares of man codes (a1 = 0, h8 = 63), the
// active colour, four castling flags, the en-passant target and the two counters.
#pragma once

#include <cstdint>

enum EPDColour : int { EPD_WHITE = 0, EPD_BLACK = 1 };

// Man kinds; a man code is kind | colour << 3, and 0 is an empty square.
enum EPDKind : int {
  EPD_EMPTY = 0,
  EPD_PAWN = 1,
  EPD_KNIGHT = 2,
  EPD_BISHOP = 3,
  EPD_ROOK = 4,
  EPD_QUEEN = 5,
  EPD_KING = 6
};

constexpr uint8_t EPDMan(int colour, int kind) { return static_cast<uint8_t>(kind | colour << 3); }
constexpr int EPDKindOf(uint8_t man) { return man & 7; }
constexpr int EPDColourOf(uint8_t man) { return man >> 3; }
constexpr int EPDRankOf(int square) { return square >> 3; }
constexpr int EPDFileOf(int square) { return square & 7; }

constexpr int EPD_NO_SQUARE = -1;
constexpr uint8_t EPD_NO_KING = 64;

enum : uint8_t { EPD_CASTLE_WK = 1, EPD_CASTLE_WQ = 2, EPD_CASTLE_BK = 4, EPD_CASTLE_BQ = 8 };

struct EPDPosition {
  uint8_t board[64];
  uint8_t active;    // EPD_WHITE or EPD_BLACK
  uint8_t castling;  // EPD_CASTLE_* flags
  int8_t ep;         // en-passant target square, EPD_NO_SQUARE when none
  uint8_t king[2];   // a king square per colour, EPD_NO_KING when that colour has none
  int32_t hmvc;      // half-move clock
  int32_t fmvn;      // full-move number
};

// The standard initial position.
void EPDSetInitial(EPDPosition& pos);
// An empty board, White to move, no flags, counters 0 and 1.
void EPDClear(EPDPosition& pos);
// Recomputes the king squares from the board (after the board was filled by hand).
void EPDFindKings(EPDPosition& pos);

// Letters of the man kinds in FEN and SAN ("PNBRQK"), indexed by kind.
constexpr char kEPDKindLetters[] = " PNBRQK";
