#include "board/position_rules.h"

#include <algorithm>

#include "board/tables.h"

namespace {

// A side can have at most 8 pawns, and each piece beyond the starting set must
// have been a pawn once. More would also overflow the material counters.
bool MenCountsPossible(const int8_t* board, int sign) {
  int count[8] = {};
  for (int square = 0; square < 64; square++) {
    const int code = board[square] * sign;
    if (code > 0) count[code]++;
  }
  const int promoted = std::max(0, count[QUEEN] - 1) + std::max(0, count[ROOK] - 2) +
                       std::max(0, count[BISHOP] - 2) + std::max(0, count[KNIGHT] - 2);
  return count[PAWN] + promoted <= 8;
}

// Whether the men of the side with the given sign attack square, read from the
// board array alone (the bitboards are not built yet).
bool AttackedOnBoard(const int8_t* board, int square, int sign) {
  const int file = File(square);
  const int rank = Rank(square);
  auto man = [&](int df, int dr) -> int {
    const int f = file + df;
    const int r = rank + dr;
    if (f < 0 || f > 7 || r < 0 || r > 7) return 0;
    return board[8 * r + f] * sign;
  };
  static constexpr int kKnight[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  static constexpr int kAround[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& d : kKnight) {
    if (man(d[0], d[1]) == KNIGHT) return true;
  }
  // A pawn attacks diagonally forward, so it stands one rank behind the square.
  if (man(1, -sign) == PAWN || man(-1, -sign) == PAWN) return true;
  for (int direction = 0; direction < 8; direction++) {
    const int df = kAround[direction][0];
    const int dr = kAround[direction][1];
    const int slider = direction < 4 ? ROOK : BISHOP;
    for (int step = 1; step < 8; step++) {
      const int f = file + df * step;
      const int r = rank + dr * step;
      if (f < 0 || f > 7 || r < 0 || r > 7) break;
      const int code = board[8 * r + f] * sign;
      if (code == 0) continue;
      if (code == slider || code == QUEEN || (step == 1 && code == KING)) return true;
      break;
    }
  }
  return false;
}

int TypeOnBoard(const int8_t* board, int square) { return board[square] < 0 ? -board[square] : board[square]; }

int KingSquare(const int8_t* board, int sign) {
  for (int square = 0; square < 64; square++) {
    if (board[square] == sign * KING) return square;
  }
  return -1;
}

}  // namespace

const char* WhyImpossible(const int8_t* board, Side side) {
  int white_kings = 0;
  int black_kings = 0;
  for (int square = 0; square < 64; square++) {
    white_kings += board[square] == KING;
    black_kings += board[square] == -KING;
  }
  if (white_kings != 1 || black_kings != 1) return "each side must have exactly one king";
  // A pawn on its first rank never stood there; one on its last has promoted. The
  // move generator would move either along the edge.
  for (int file = 0; file < 8; file++) {
    if (TypeOnBoard(board, file) == PAWN || TypeOnBoard(board, 56 + file) == PAWN)
      return "a pawn stands on the first or last rank";
  }
  if (!MenCountsPossible(board, 1) || !MenCountsPossible(board, -1)) return "more men than a game can have";
  const int waiting = side ? -1 : 1;
  if (AttackedOnBoard(board, KingSquare(board, waiting), -waiting)) return "the side not to move is in check";
  return nullptr;
}
