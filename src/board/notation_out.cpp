/*
 * Turns a move word into text. SAN is found by trial: FormatMoveAt builds candidates from the
 * shortest up and keeps the first that ParseMoveAt reads back as the same move, falling back on
 * the long form. The check or mate mark comes from playing the move on the position and taking it
 * back, so the position must be writable and is restored before the text is returned.
 */
#include "board/notation_out.h"

#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/evasions.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"

namespace {

// A pawn, like any other type not listed, gives NUL, which AppendChar turns into no change to the
// text.
char PieceLetter(int type) {
  switch (type) {
    case KNIGHT: return 'N';
    case KING: return 'K';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    default: return '\0';
  }
}

// Writes at the terminator, so out must already be a terminated string with three bytes to spare;
// file 4 and rank 3 add "e4".
void AppendSquare(char* out, int square) {
  const size_t n = std::strlen(out);
  out[n] = static_cast<char>('a' + File(square));
  out[n + 1] = static_cast<char>('1' + Rank(square));
  out[n + 2] = '\0';
}

void AppendChar(char* out, char c) {
  const size_t n = std::strlen(out);
  out[n] = c;
  out[n + 1] = '\0';
}

// '+' when the move gives check, '#' when the opponent then has no legal reply.
char CheckMark(Position& pos, int ply, Move move, Side side) {
  const int scratch = SCRATCH_PLY;
  // Working from a copy at the scratch ply keeps the trial move and its evasions off the state
  // records of the tree being searched.
  pos.ply_state[scratch] = pos.ply_state[ply];
  DoMove(pos, scratch, move, side);
  char mark = '\0';
  if (InCheck(pos, !side)) {
    Move evasions[MAX_MOVES_PER_POSITION];
    Move* end = GenEvasions(pos, scratch + 1, !side, evasions);
    // Mate is assumed until one evasion leaves the king out of check, so an empty list also gives
    // '#'.
    mark = '#';
    for (Move* m = evasions; m < end; m++) {
      DoMove(pos, scratch + 1, *m, !side);
      const bool legal = !InCheck(pos, !side);
      UndoMove(pos, scratch + 1, *m, !side);
      if (legal) {
        mark = '+';
        break;
      }
    }
  }
  UndoMove(pos, scratch, move, side);
  return mark;
}

// Parses silently, since a rejected candidate is an expected step and must print nothing.
bool Accepted(Position& pos, int ply, const char* text, Side side, Move move) {
  return ParseMoveAt(pos, ply, text, side, 1) == move;
}

}  // namespace

const char* FormatMoveAt(Position& pos, int ply, Move move, Side side) {
  static char text[32];
  if (move == 0) return std::strcpy(text, "null");
  const int from = From(move);
  const int to = To(move);
  const int piece = Piece(move);
  if (piece == KING && (from - to == 2 || to - from == 2)) {
    return std::strcpy(text, (to == C1 && side) || (to == C8 && !side) ? "O-O-O" : "O-O");
  }

  // The tail every candidate keeps: capture mark, destination, promotion, check.
  char tail[16] = "";
  if (Captured(move)) AppendChar(tail, 'x');
  AppendSquare(tail, to);
  if (Promote(move)) {
    AppendChar(tail, '=');
    AppendChar(tail, PieceLetter(Promote(move)));
  }
  const char mark = CheckMark(pos, ply, move, side);
  if (mark) AppendChar(tail, mark);

  char full[32];
  std::snprintf(full, sizeof full, "%s", FormatMoveLong(move));
  if (mark) AppendChar(full, mark);

  char candidate[32];
  const char file_char[2] = {static_cast<char>('a' + File(from)), '\0'};
  const char rank_char[2] = {static_cast<char>('1' + Rank(from)), '\0'};
  if (piece == PAWN) {
    // A pawn capture skips the bare tail, which would start with 'x', and begins with its file, as
    // in "exd5".
    const char* const first = Captured(move) ? nullptr : tail;
    if (first && Accepted(pos, ply, first, side, move)) return std::strcpy(text, first);
    std::snprintf(candidate, sizeof candidate, "%s%s", file_char, tail);
    if (Accepted(pos, ply, candidate, side, move)) return std::strcpy(text, candidate);
    return std::strcpy(text, full);
  }
  const char letter[2] = {PieceLetter(piece), '\0'};
  // Tried in SAN's order of preference: Nd2, then Nbd2, then N1d2. If neither file nor rank alone
  // singles out the piece, the long form names both.
  const char* const middles[3] = {"", file_char, rank_char};
  for (const char* middle : middles) {
    std::snprintf(candidate, sizeof candidate, "%s%s%s", letter, middle, tail);
    if (Accepted(pos, ply, candidate, side, move)) return std::strcpy(text, candidate);
  }
  return std::strcpy(text, full);
}

const char* FormatMove(Move move, Side side) { return FormatMoveAt(BoardState, 0, move, side); }

const char* FormatMoveLong(Move move) {
  static char text[16];
  text[0] = '\0';
  if (Piece(move) != PAWN) AppendChar(text, PieceLetter(Piece(move)));
  AppendSquare(text, From(move));
  if (Captured(move)) AppendChar(text, 'x');
  AppendSquare(text, To(move));
  if (Promote(move)) {
    AppendChar(text, '=');
    AppendChar(text, PieceLetter(Promote(move)));
  }
  return text;
}

const char* CoordinateText(Move move) {
  // The longest text, such as e7e8Q, takes six bytes with its terminator.
  static char text[8];
  text[0] = '\0';
  AppendSquare(text, From(move));
  AppendSquare(text, To(move));
  if (Promote(move)) AppendChar(text, PieceLetter(Promote(move)));
  return text;
}
