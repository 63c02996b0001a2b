// Moves of the toolkit position: a mailbox legal-move generator, written apart
// from the engine's bitboard one so that each can check the other, and the
// move execution that keeps flags and counters.
#pragma once

#include <cstdint>

#include "epdkit/epd_position.h"

enum : uint8_t { EPD_MOVE_CASTLE = 1, EPD_MOVE_EN_PASSANT = 2, EPD_MOVE_DOUBLE = 4, EPD_MOVE_MATES = 8 };

struct EPDMove {
  uint8_t from;
  uint8_t to;
  uint8_t man;        // the moving man
  uint8_t captured;   // the captured man (the pawn for en passant), 0 when none
  uint8_t promotion;  // the man a pawn becomes, 0 when none
  uint8_t flags;      // EPD_MOVE_*
};

constexpr bool EPDSameMove(const EPDMove& a, const EPDMove& b) {
  return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// Enough for any position (218 is the most known).
constexpr int EPD_MAX_MOVES = 256;

struct EPDMoveList {
  EPDMove moves[EPD_MAX_MOVES];
  int count;
};

// True when a man of colour `by` attacks the square.
bool EPDSquareAttacked(const EPDPosition& pos, int square, int by);
// True when the colour's king is attacked (false when it has no king).
bool EPDInCheck(const EPDPosition& pos, int colour);

// Every legal move of the active colour, in generation order.
void EPDGenerateLegal(const EPDPosition& pos, EPDMoveList& list);
// True when the active colour has at least one legal move.
bool EPDHasLegalMove(const EPDPosition& pos);
// Sets EPD_MOVE_MATES on each move of the list that checkmates.
void EPDMarkMates(const EPDPosition& pos, EPDMoveList& list);

// Plays a move generated for this position: board, flags, en-passant target,
// counters and the active colour.
void EPDExecute(EPDPosition& pos, const EPDMove& move);
// Plays a move after finding it among the legal moves; a move that is not
// there is an internal inconsistency and ends the program.
void EPDExecuteUpdate(EPDPosition& pos, const EPDMove& move);

// Leaf count of the legal-move tree depth plies deep.
uint64_t EPDPerft(const EPDPosition& pos, int depth);
