// The exchange evaluation in its first form: the cheapest attacker picked from a
// list rebuilt at every step, x-rays found through the rotated line look-ups. The
// fast form in exchange.cpp must agree with it, which the tests check.
#include "board/attacks.h"
#include "board/bitscan.h"
#include "board/exchange.h"

namespace {

// Adds the slider hidden behind square on the line from to through square.
inline Bitboard XrayAttacker(const BoardStateRecord& b, int square, int d) {
  switch (d) {
    case 1: return AttacksRank(b, square) & b.rooks_queens & ray_plus1[square];
    case -1: return AttacksRank(b, square) & b.rooks_queens & ray_minus1[square];
    case 8: return AttacksFile(b, square) & b.rooks_queens & ray_plus8[square];
    case -8: return AttacksFile(b, square) & b.rooks_queens & ray_minus8[square];
    case 7: return AttacksRL45(b, square) & b.bishops_queens & ray_plus7[square];
    case -7: return AttacksRL45(b, square) & b.bishops_queens & ray_minus7[square];
    case 9: return AttacksRR45(b, square) & b.bishops_queens & ray_plus9[square];
    case -9: return AttacksRR45(b, square) & b.bishops_queens & ray_minus9[square];
    default: return 0;
  }
}

// Cheapest attacker of side among attackers: pawns, knights, bishops, rooks,
// queens, king, lowest square first within a type. 64 when there is none.
inline int CheapestAttacker(const BoardStateRecord& b, Bitboard attackers, Side side) {
  const Bitboard sets[6] = {side ? b.w_pawn : b.b_pawn,     side ? b.w_knight : b.b_knight,
                            side ? b.w_bishop : b.b_bishop, side ? b.w_rook : b.b_rook,
                            side ? b.w_queen : b.b_queen,   square_bit[side ? b.white_king : b.black_king]};
  for (Bitboard set : sets) {
    if (attackers & set) return LowestSquare(attackers & set);
  }
  return NO_SQUARE;
}

}  // namespace

int ExchangeScoreByLines(const BoardStateRecord& b, int from, int to, Side side) {
  int exchange_gains[32];
  Bitboard attackers = AttackersOf(b, to);
  exchange_gains[0] = PieceValue(b.board[to]);
  int next_value = PieceValue(b.board[from]);
  int sign = -1;
  int n = 1;
  attackers &= square_gap[from];
  if (line_direction[to][from]) attackers |= XrayAttacker(b, from, line_direction[to][from]);
  int capturer = !side;  // the side whose man captures next
  while (attackers && n < 32) {
    const int picked = CheapestAttacker(b, attackers, capturer);
    if (picked == NO_SQUARE) break;
    exchange_gains[n] = exchange_gains[n - 1] + sign * next_value;
    next_value = PieceValue(b.board[picked]);
    attackers &= square_gap[picked];
    if (line_direction[to][picked]) attackers |= XrayAttacker(b, picked, line_direction[to][picked]);
    n++;
    sign = -sign;
    capturer = !capturer;
  }
  for (int k = n - 1; k > 0; k--) {
    if (k % 2 == 0)
      exchange_gains[k - 1] =
          exchange_gains[k - 1] > exchange_gains[k] ? exchange_gains[k - 1] : exchange_gains[k];
    else
      exchange_gains[k - 1] =
          exchange_gains[k - 1] < exchange_gains[k] ? exchange_gains[k - 1] : exchange_gains[k];
  }
  return exchange_gains[0];
}
