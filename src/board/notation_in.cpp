/*
 * Reads a typed move by narrowing a list of candidates, not by building a move from the text. The
 * text is split into fields, as coordinates such as e2e4 or else as algebraic notation. Candidates
 * that agree with the fields and are legal survive, and normally a move is returned only when
 * exactly one is left; otherwise the answer is 0. The candidates come from the generators or from
 * a list the caller knows to be legal. The last two functions instead compare a text with a move
 * already in hand.
 */
#include "board/notation_in.h"

#include <cctype>
#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "platform/output.h"
#include "platform/problem.h"

// When set, a coordinate text matches a promotion only to a queen, whatever letter follows or
// none. When 0 the letter must agree, so a promotion typed as e7e8 finds no move but e7e8q does.
int auto232_enabled = 0;

namespace {

// A letter's piece code is its index divided by 2; blanks stand in for code 0 and 4.
constexpr char kPieceLetters[] = "  PpNnKk  BbRrQq";

int LetterCode(char c) {
  // Blanks and the terminator are excluded first, because strchr would find both in the table. R
  // is at index 12 and gives 6; q at 15 gives 7.
  if (c == '\0' || c == ' ') return -1;
  const char* p = std::strchr(kPieceLetters, c);
  return p ? static_cast<int>(p - kPieceLetters) / 2 : -1;
}

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

// The fields a text gave; -1 where absent.
struct MoveFields {
  // A 0 left after the algebraic parse becomes PAWN; -1 marks a text that could not be read.
  int piece = 0;
  int from_file = -1;
  int from_rank = -1;
  int to_file = -1;
  int to_rank = -1;
  bool capture = false;
  int promote = 0;
  // The text began with a lower-case b that may mean a bishop or the b-pawn.
  bool leading_b = false;
  bool coordinate = false;
};

// Where the candidates come from and whether they still need the legality test.
struct Candidates {
  const Move* list;
  int count;
  Position* pos;  // the position the moves are tested in; nullptr when they are known legal
  int ply;
};

// Shared by all calls of ParseMoveAt, each of which overwrites it.
Move candidate_buffer[MAX_MOVES_PER_POSITION];

bool Legal(const Candidates& c, Move move, Side side) {
  if (!c.pos) return true;
  DoMove(*c.pos, c.ply, move, side);
  const bool legal = !InCheck(*c.pos, side);
  UndoMove(*c.pos, c.ply, move, side);
  return legal;
}

bool ParseCoordinateFields(const char* text, MoveFields* f) {
  // The tests stop at the first failure, so a text shorter than four characters is not read past
  // its terminator.
  if (!(IsFile(text[0]) && IsRank(text[1]) && IsFile(text[2]) && IsRank(text[3]))) return false;
  f->coordinate = true;
  f->from_file = text[0] - 'a';
  f->from_rank = text[1] - '1';
  f->to_file = text[2] - 'a';
  f->to_rank = text[3] - '1';
  if (text[4] && text[4] != ' ') {
    const int code = LetterCode(text[4]);
    // A character that names no piece, such as a check sign, counts as no promotion.
    f->promote = code > 0 ? code : 0;
  }
  return true;
}

// Splits an algebraic text into its fields.
void ParseAlgebraicFields(const char* text, Side side, MoveFields* f) {
  char copy[64];
  std::strncpy(copy, text, sizeof copy - 1);
  // strncpy writes no terminator when the text fills the buffer; longer texts are cut to 63
  // characters.
  copy[sizeof copy - 1] = '\0';
  // Cut before the castling comparison, so O-O# is recognised too; the variants with + are in the
  // tables.
  if (char* mate = std::strchr(copy, '#')) *mate = '\0';

  static const char* const kShort[] = {"o-o", "o-o+", "O-O", "O-O+", "0-0", "0-0+"};
  static const char* const kLong[] = {"o-o-o", "o-o-o+", "O-O-O", "O-O-O+", "0-0-0", "0-0-0+"};
  for (int i = 0; i < 6; i++) {
    const bool is_short = std::strcmp(copy, kShort[i]) == 0;
    const bool is_long = std::strcmp(copy, kLong[i]) == 0;
    if (!is_short && !is_long) continue;
    f->piece = KING;
    f->from_file = 4;
    f->from_rank = f->to_rank = side ? 0 : 7;
    f->to_file = is_short ? 6 : 2;
    return;
  }

  // Measured before the check sign and the promotion are cut off, so it counts them as typed.
  const size_t typed_length = std::strlen(copy);
  // A pawn on the b-file cannot capture on that same file, so bb4 can only mean a bishop.
  if (copy[0] == 'b' && copy[1] == 'b') copy[0] = 'B';
  if (char* check = std::strchr(copy, '+')) *check = '\0';
  if (char* equals = std::strchr(copy, '=')) {
    const int code = LetterCode(equals[1]);
    f->promote = code > 0 ? code : 0;
    *equals = '\0';
  }
  size_t length = std::strlen(copy);
  // The destination is read from the end because what precedes it varies. Nbd7 gives rank 6, then
  // file 3, and leaves Nb, from which come the knight and the from-file 1.
  if (length && IsRank(copy[length - 1])) {
    f->to_rank = copy[length - 1] - '1';
    copy[--length] = '\0';
  }
  if (length) {
    // A character that is no file names no square: the text matches no move.
    f->to_file = IsFile(copy[length - 1]) ? copy[length - 1] - 'a' : 99;
    copy[--length] = '\0';
  }
  char* rest = copy;
  if (length) {
    const int code = LetterCode(rest[0]);
    // Two characters such as bc are a b-pawn capture on the c-file. In longer texts such as bxc3
    // the b stays in place, so it is also read as a from-file, and leading_b leaves both readings
    // open.
    if (rest[0] == 'b' && typed_length < 3) {
      f->piece = 0;
    } else if (code >= 0) {
      f->piece = code;
      if (rest[0] == 'b') f->leading_b = true;
      else rest++;
    }
  }
  length = std::strlen(rest);
  if (length && rest[length - 1] == 'x') {
    f->capture = true;
    rest[--length] = '\0';
  }
  if (length) {
    if (IsFile(rest[0])) {
      f->from_file = rest[0] - 'a';
      if (length == 2) {
        // Two characters left over must be a full square, as in Qh4e1. Otherwise piece becomes -1,
        // which no move has.
        if (IsRank(rest[1])) f->from_rank = rest[1] - '1';
        else f->piece = -1;
      }
    } else if (IsRank(rest[0])) {
      f->from_rank = rest[0] - '1';
    } else {
      f->piece = -1;
    }
  }
  if (f->piece == 0) f->piece = PAWN;
}

bool Matches(const MoveFields& f, Move move) {
  const int from = From(move);
  const int to = To(move);
  if (f.coordinate) {
    if (auto232_enabled) {
      if (Promote(move) && Promote(move) != QUEEN) return false;
    } else if (Promote(move) != f.promote) {
      return false;
    }
    return Rank(from) == f.from_rank && File(from) == f.from_file && Rank(to) == f.to_rank &&
           File(to) == f.to_file;
  }
  // The from-file holds the b itself here, so it is not compared: a bishop may come from any file,
  // while a pawn must stand on the b-file, number 1.
  if (f.leading_b) {
    if (Piece(move) != BISHOP && Piece(move) != PAWN) return false;
    if (Piece(move) == PAWN && File(from) != 1) return false;
  } else {
    if (Piece(move) != f.piece) return false;
    if (f.from_file >= 0 && File(from) != f.from_file) return false;
  }
  if (f.capture && !Captured(move)) return false;
  // A promotion that is not named is left open, so e8 fits all four promotions of a pawn and ends
  // up ambiguous.
  if (f.promote && Promote(move) != f.promote) return false;
  if (f.from_rank >= 0 && Rank(from) != f.from_rank) return false;
  if (f.to_file >= 0 && File(to) != f.to_file) return false;
  if (f.to_rank >= 0 && Rank(to) != f.to_rank) return false;
  return true;
}

Move Parse(const char* text, Side side, int silent, const Candidates& c) {
  MoveFields f;
  if (!text || !text[0]) {
    if (!silent) LogProblem("illegal move.\n");
    return 0;
  }
  if (!ParseCoordinateFields(text, &f)) ParseAlgebraicFields(text, side, &f);
  // A text with no destination file ("+", "4", "=Q") names no square: it would
  // otherwise match every pawn move and be played when there is just one.
  if (f.to_file < 0) {
    if (!silent) LogProblem("illegal move.\n");
    return 0;
  }

  Move survivors[MAX_MOVES_PER_POSITION];
  int count = 0;
  for (int i = 0; i < c.count; i++) {
    // Matching costs little and comes first; only moves that fit the text are played and taken
    // back.
    if (Matches(f, c.list[i]) && Legal(c, c.list[i], side)) survivors[count++] = c.list[i];
  }
  if (count == 1) return survivors[0];
  // With both readings of the b still possible, a single pawn move wins over any bishop moves.
  if (count > 1 && f.leading_b) {
    int pawns = 0;
    Move pawn_move = 0;
    for (int i = 0; i < count; i++) {
      if (Piece(survivors[i]) == PAWN) {
        pawns++;
        pawn_move = survivors[i];
      }
    }
    if (pawns == 1) return pawn_move;
  }
  if (!silent) {
    if (count == 0) LogProblem("illegal move.\n");
    else if (f.piece < 0) LogPrint(0, "unrecognizable move.\n");
    else LogPrint(0, "move is ambiguous.\n");
  }
  return 0;
}

}  // namespace

Move ParseMoveAt(Position& pos, int ply, const char* text, Side side, int silent) {
  // The trial moves write the state and saved keys of the ply they are made at and the state after
  // it. Working on a copy at SCRATCH_PLY leaves the caller's records at ply and ply + 1 alone.
  pos.ply_state[SCRATCH_PLY] = pos.ply_state[ply];
  Move* end = GenCaptures(pos, SCRATCH_PLY, side, candidate_buffer);
  end = GenQuietMoves(pos, SCRATCH_PLY, side, end);
  const Candidates c{candidate_buffer, static_cast<int>(end - candidate_buffer), &pos, SCRATCH_PLY};
  return Parse(text, side, silent, c);
}

Move ParseMove(const char* text, Side side, int silent) {
  return ParseMoveAt(BoardState, 0, text, side, silent);
}

Move ParseMoveInList(const char* text, Side side, int silent, const Move* list, int count) {
  // The null position tells Legal to accept each move untested, so the list must hold legal moves
  // only.
  const Candidates c{list, count, nullptr, 0};
  return Parse(text, side, silent, c);
}

bool IsCoordinateTextOf(const char* text, Move move) {
  const char* coordinates = CoordinateText(move);
  const size_t length = std::strlen(coordinates);
  // The lengths must agree, so a trailing blank or an extra character makes the texts differ.
  if (std::strlen(text) != length) return false;
  for (size_t i = 0; i < length; i++) {
    // tolower is undefined for negative values other than EOF, hence the casts.
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(coordinates[i])))
      return false;
  }
  return true;
}

bool IsWholeTextOf(const char* text, Move move, Side side) {
  if (IsCoordinateTextOf(text, move)) return true;
  auto without_marks = [](std::string san) {
    while (!san.empty() && (san.back() == '+' || san.back() == '#')) san.pop_back();
    return san;
  };
  // Marks are dropped from both texts, so a move typed with or without its check sign is accepted.
  // Unlike the coordinate comparison, this one heeds upper and lower case.
  return without_marks(text) == without_marks(FormatMove(move, side));
}
