// Read-only attack questions about a position: table look-ups over the
// occupancy that DoMove keeps in the normal and rotated layouts.
#pragma once

#include "board/bitscan.h"
#include "board/position.h"
#include "board/slider_pext.h"
#include "board/tables.h"

// Occupancy bytes of the four lines through a square.
inline int RankByte(const BoardStateRecord& b, int square) {
  return static_cast<int>((Occupied(b) >> (56 - 8 * Rank(square))) & 255);
}
inline int FileByte(const BoardStateRecord& b, int square) {
  return static_cast<int>((b.rotated_occ_l90 >> (56 - 8 * File(square))) & 255);
}
inline int DiagonalL45Byte(const BoardStateRecord& b, int square) {
  return static_cast<int>((b.rotated_occ_l45 >> shift_l45[square]) & 255);
}
inline int DiagonalR45Byte(const BoardStateRecord& b, int square) {
  return static_cast<int>((b.rotated_occ_r45 >> shift_r45[square]) & 255);
}

inline Bitboard AttacksRank(const BoardStateRecord& b, int square) {
  return attacks_rank[square][RankByte(b, square)];
}
inline Bitboard AttacksFile(const BoardStateRecord& b, int square) {
  return attacks_file[square][FileByte(b, square)];
}
inline Bitboard AttacksRL45(const BoardStateRecord& b, int square) {
  return attacks_rl45[square][DiagonalL45Byte(b, square)];
}
inline Bitboard AttacksRR45(const BoardStateRecord& b, int square) {
  return attacks_rr45[square][DiagonalR45Byte(b, square)];
}

// The slider sets from the rotated boards, one look-up per line.
inline Bitboard BishopAttacksRotated(const BoardStateRecord& b, int square) {
  return AttacksRL45(b, square) | AttacksRR45(b, square);
}
inline Bitboard RookAttacksRotated(const BoardStateRecord& b, int square) {
  return AttacksRank(b, square) | AttacksFile(b, square);
}

// The same sets from the plain occupancy where the processor extracts bits fast.
#if defined(MARLIX_PEXT_ATTACKS)
inline Bitboard BishopAttacks(const BoardStateRecord& b, int square) {
  return PextBishopAttacks(square, Occupied(b));
}
inline Bitboard RookAttacks(const BoardStateRecord& b, int square) {
  return PextRookAttacks(square, Occupied(b));
}
#else
inline Bitboard BishopAttacks(const BoardStateRecord& b, int square) { return BishopAttacksRotated(b, square); }
inline Bitboard RookAttacks(const BoardStateRecord& b, int square) { return RookAttacksRotated(b, square); }
#endif
inline Bitboard QueenAttacks(const BoardStateRecord& b, int square) {
  return BishopAttacks(b, square) | RookAttacks(b, square);
}

// Squares the man on square attacks; the pawn case follows side, not the code's sign.
inline Bitboard AttackSetOf(const BoardStateRecord& b, int square, Side side) {
  const int code = b.board[square];
  switch (code < 0 ? -code : code) {
    case PAWN: return side ? white_pawn_targets[square] : black_pawn_targets[square];
    case KNIGHT: return knight_targets[square];
    case KING: return king_targets[square];
    case BISHOP: return BishopAttacks(b, square);
    case ROOK: return RookAttacks(b, square);
    case QUEEN: return QueenAttacks(b, square);
    default: return 0;
  }
}

// Every man of either colour that attacks square (x-rays not included).
inline Bitboard AttackersOf(const BoardStateRecord& b, int square) {
  return (b.b_pawn & white_pawn_targets[square]) | (b.w_pawn & black_pawn_targets[square]) |
         ((b.w_knight | b.b_knight) & knight_targets[square]) | (BishopAttacks(b, square) & b.bishops_queens) |
         (RookAttacks(b, square) & b.rooks_queens) |
         ((square_bit[b.white_king] | square_bit[b.black_king]) & king_targets[square]);
}

// 1 when a man of side attacks square; cheap attackers are tried first.
inline int IsSquareAttacked(const BoardStateRecord& b, int square, Side side) {
  if (side) {
    if (b.w_pawn & black_pawn_targets[square]) return 1;
    if (b.w_knight & knight_targets[square]) return 1;
    if (BishopAttacks(b, square) & b.bishops_queens & b.white_occupied) return 1;
    if (RookAttacks(b, square) & b.rooks_queens & b.white_occupied) return 1;
    if (king_targets[square] & square_bit[b.white_king]) return 1;
  } else {
    if (b.b_pawn & white_pawn_targets[square]) return 1;
    if (b.b_knight & knight_targets[square]) return 1;
    if (BishopAttacks(b, square) & b.bishops_queens & b.black_occupied) return 1;
    if (RookAttacks(b, square) & b.rooks_queens & b.black_occupied) return 1;
    if (king_targets[square] & square_bit[b.black_king]) return 1;
  }
  return 0;
}

inline int InCheck(const BoardStateRecord& b, Side side) {
  return side ? IsSquareAttacked(b, b.white_king, 0) : IsSquareAttacked(b, b.black_king, 1);
}

// Attacks of a slider on square along the line of direction d (±1, ±7, ±8, ±9).
inline Bitboard LineAttacksAlong(const BoardStateRecord& b, int square, int d) {
  switch (d < 0 ? -d : d) {
    case 1: return AttacksRank(b, square);
    case 7: return AttacksRL45(b, square);
    case 8: return AttacksFile(b, square);
    default: return AttacksRR45(b, square);
  }
}

// 1 when the man on square shields side's king from an enemy slider on that line.
inline int IsPinnedToKing(const BoardStateRecord& b, Side side, int square) {
  const int king = KingSquare(b, side);
  const int d = line_direction[king][square];
  if (d == 0) return 0;
  const Bitboard line = LineAttacksAlong(b, square, d);
  if (!(line & square_bit[king])) return 0;
  const int step = d < 0 ? -d : d;
  const Bitboard sliders = (step == 1 || step == 8) ? b.rooks_queens : b.bishops_queens;
  return (line & sliders & SideOccupied(b, !side)) ? 1 : 0;
}

// Every man of side that alone stands between side's king and an enemy slider on
// their line: the same men IsPinnedToKing finds, from one pass over the sliders.
inline Bitboard PinnedMen(const BoardStateRecord& b, Side side) {
  const int king = KingSquare(b, side);
  Bitboard snipers =
      ((rook_empty[king] & b.rooks_queens) | (bishop_empty[king] & b.bishops_queens)) & SideOccupied(b, !side);
  const Bitboard occupied = Occupied(b);
  Bitboard pinned = 0;
  while (snipers) {
    const Bitboard between = squares_between[king][HighestSquare(snipers)] & occupied;
    snipers &= snipers - 1;
    if (between && !(between & (between - 1))) pinned |= between;
  }
  return pinned & SideOccupied(b, side);
}

// False when a pseudo-legal move of side, made in a position where side is not in
// check and pinned are its pinned men, surely leaves its king safe: only king moves,
// en-passant captures (two men leave a line) and moves of pinned men can expose it.
inline bool MayExposeKing(Move move, Bitboard pinned, int ep_target) {
  if (Piece(move) == KING || (pinned & square_bit[From(move)])) return true;
  return Piece(move) == PAWN && Captured(move) == PAWN && To(move) == ep_target;
}

// What tells, from the position before a move of side, whether the move checks
// the enemy king: by mover type the squares that attack the king (slider lines
// with the occupancy before the move), and side's men that alone stand between
// a slider of side and that king.
struct CheckSquares {
  Bitboard direct[8];  // by piece code; 0 and 4 are no type
  Bitboard discoverers;
  int enemy_king;
};

inline void FindCheckSquares(const BoardStateRecord& b, Side side, CheckSquares& c) {
  const int king = KingSquare(b, !side);
  c.enemy_king = king;
  c.direct[0] = 0;
  c.direct[4] = 0;
  c.direct[PAWN] = side ? black_pawn_targets[king] : white_pawn_targets[king];
  c.direct[KNIGHT] = knight_targets[king];
  c.direct[BISHOP] = BishopAttacks(b, king);
  c.direct[ROOK] = RookAttacks(b, king);
  c.direct[QUEEN] = c.direct[BISHOP] | c.direct[ROOK];
  c.direct[KING] = king_targets[king];
  const Bitboard own = SideOccupied(b, side);
  Bitboard sliders = ((rook_empty[king] & b.rooks_queens) | (bishop_empty[king] & b.bishops_queens)) & own;
  const Bitboard occupied = Occupied(b);
  c.discoverers = 0;
  while (sliders) {
    const Bitboard between = squares_between[king][HighestSquare(sliders)] & occupied;
    sliders &= sliders - 1;
    if (between && !(between & (between - 1))) c.discoverers |= between;
  }
  c.discoverers &= own;
}

// Whether the man a move puts on its destination, or its promotion, attacks the
// enemy king from there. A king never does; discovered checks are not asked.
inline bool ChecksDirectly(Move move, const CheckSquares& c) {
  const int type = Promote(move) ? Promote(move) : Piece(move);
  return type != KING && (c.direct[type] & square_bit[To(move)]);
}

// Castling, en-passant captures and promotions change more than one man's square
// or type: whether they check is left to the full test.
inline bool IsSpecialMove(Move move, int ep_target) {
  if (Promote(move)) return true;
  if (Piece(move) == KING) return From(move) - To(move) == 2 || To(move) - From(move) == 2;
  return Piece(move) == PAWN && Captured(move) == PAWN && To(move) == ep_target;
}

// Whether a move that is not special checks the enemy king, the same answer as
// IsSquareAttacked on that king after the move, provided the king was not
// attacked before it: the mover attacks the king from its new square, or it
// leaves the line of a slider behind it.
inline bool GivesCheck(Move move, const CheckSquares& c) {
  if (c.direct[Piece(move)] & square_bit[To(move)]) return true;
  const int from = From(move);
  return (c.discoverers & square_bit[from]) &&
         line_direction[c.enemy_king][from] != line_direction[c.enemy_king][To(move)];
}
