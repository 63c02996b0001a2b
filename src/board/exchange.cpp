#include "board/exchange.h"

#include <cstddef>

#include "board/attacks.h"
#include "board/bitscan.h"

// Indexed by code + 7: queen, rook, bishop, unused, king, knight, pawn, empty, ...
const int piece_value_table[15] = {9000, 5000, 3200,   0, 400000, 3200, 1000, 0,
                                   1000, 3200, 400000, 0, 3200,   5000, 9000};

namespace {

// Each side's pawns to queens lie in a row, cheapest first, so one pointer
// gives a side's sets in the order the exchange uses them.
static_assert(offsetof(BoardStateRecord, w_queen) - offsetof(BoardStateRecord, w_pawn) == 4 * sizeof(Bitboard));
static_assert(offsetof(BoardStateRecord, b_queen) - offsetof(BoardStateRecord, b_pawn) == 4 * sizeof(Bitboard));

// The slider of either colour that joins the attackers of to once the man on
// square, on a line through to, has captured: the first man beyond square on
// that line, if it moves along it.
inline Bitboard XrayBehind(int to, int square) {
  const int d = line_direction[to][square];
  const Bitboard beyond = squares_beyond[to][square] & Occupied();
  if (!beyond) return 0;
  const int first = d > 0 ? LowestSquare(beyond) : HighestSquare(beyond);
  const Bitboard sliders =
      (d == 1 || d == -1 || d == 8 || d == -8) ? BoardState.rooks_queens : BoardState.bishops_queens;
  return square_bit[first] & sliders;
}

}  // namespace

int ExchangeScore(int from, int to, Side side) {
  const BoardStateRecord& b = BoardState;
  Bitboard attackers = (AttackersOf(to) & square_gap[from]) | XrayBehind(to, from);
  const int captured_value = PieceValue(b.board[to]);
  // Nothing of the other side can take back: the move wins what stands on to.
  if (!(attackers & SideOccupied(!side))) return captured_value;
  int exchange_gains[32];
  exchange_gains[0] = captured_value;
  int next_value = PieceValue(b.board[from]);
  int sign = -1;
  int n = 1;
  Side capturer = !side;  // the side whose man captures next
  while (n < 32) {
    // The capturer's cheapest man among the attackers, lowest square first within
    // a type: its pawns to queens lie in a row, then comes its king.
    const Bitboard own = attackers & SideOccupied(capturer);
    if (!own) break;
    const Bitboard* const sets = capturer ? &b.w_pawn : &b.b_pawn;
    int picked;
    if (own & sets[0]) picked = LowestSquare(own & sets[0]);
    else if (own & sets[1]) picked = LowestSquare(own & sets[1]);
    else if (own & sets[2]) picked = LowestSquare(own & sets[2]);
    else if (own & sets[3]) picked = LowestSquare(own & sets[3]);
    else if (own & sets[4]) picked = LowestSquare(own & sets[4]);
    else if (own & square_bit[KingSquare(capturer)]) picked = KingSquare(capturer);
    else break;
    exchange_gains[n] = exchange_gains[n - 1] + sign * next_value;
    next_value = PieceValue(b.board[picked]);
    attackers &= square_gap[picked];
    attackers |= XrayBehind(to, picked);
    n++;
    sign = -sign;
    capturer = !capturer;
  }
  // Each side stops capturing where going on would cost it.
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
