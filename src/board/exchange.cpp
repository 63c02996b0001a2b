#include "board/exchange.h"

#include <climits>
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
inline Bitboard XrayBehind(const BoardStateRecord& b, int to, int square) {
  const int d = line_direction[to][square];
  const Bitboard beyond = squares_beyond[to][square] & Occupied(b);
  if (!beyond) return 0;
  const int first = d > 0 ? LowestSquare(beyond) : HighestSquare(beyond);
  const Bitboard sliders = (d == 1 || d == -1 || d == 8 || d == -8) ? b.rooks_queens : b.bishops_queens;
  return square_bit[first] & sliders;
}

// x held within [low, high] (low <= high).
inline int Clamp(int x, int low, int high) { return x < low ? low : x > high ? high : x; }

}  // namespace

// With B[k] the balance for side after capture k (B[0] what the first move takes),
// the result is min(B[0], max(B[1], min(B[2], ...))): the other side chooses
// whether to make the odd captures and side the even ones. Each balance but the
// last narrows the range [low, high] the result can still reach, so the balances
// need no list and the exchange stops once the range is a single value.
int ExchangeScore(const BoardStateRecord& b, int from, int to, Side side) {
  Bitboard attackers = (AttackersOf(b, to) & square_gap[from]) | XrayBehind(b, to, from);
  const int captured_value = PieceValue(b.board[to]);
  // Nothing of the other side can take back: the move wins what stands on to.
  if (!(attackers & SideOccupied(b, !side))) return captured_value;
  int balance = captured_value;
  int low = INT_MIN;
  int high = INT_MAX;
  int next_value = PieceValue(b.board[from]);
  Side capturer = !side;  // the side whose man captures next
  for (int k = 0; k < 31; k++) {
    // The capturer's cheapest man among the attackers, lowest square first within
    // a type: its pawns to queens lie in a row, then comes its king.
    const Bitboard own = attackers & SideOccupied(b, capturer);
    if (!own) break;
    const Bitboard* const sets = capturer ? &b.w_pawn : &b.b_pawn;
    int picked;
    if (own & sets[0]) picked = LowestSquare(own & sets[0]);
    else if (own & sets[1]) picked = LowestSquare(own & sets[1]);
    else if (own & sets[2]) picked = LowestSquare(own & sets[2]);
    else if (own & sets[3]) picked = LowestSquare(own & sets[3]);
    else if (own & sets[4]) picked = LowestSquare(own & sets[4]);
    else if (own & square_bit[KingSquare(b, capturer)]) picked = KingSquare(b, capturer);
    else break;
    // Capture k + 1 follows, so B[k] is not the last balance: it bounds the result.
    if (k % 2 == 0) {
      high = Clamp(balance, low, high);
      balance -= next_value;
    } else {
      low = Clamp(balance, low, high);
      balance += next_value;
    }
    if (low == high) return low;
    next_value = PieceValue(b.board[picked]);
    attackers &= square_gap[picked];
    attackers |= XrayBehind(b, to, picked);
    capturer = !capturer;
  }
  return Clamp(balance, low, high);
}
