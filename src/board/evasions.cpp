/*
 * Builds the replies to check in the caller's array, writing moves at list and handing back the
 * advanced end. King steps come first, each tested for attack on its own; against a double check
 * nothing else can help, so generation ends there. With one checker, a mask of useful squares,
 * mainly the checker's own and those between it and the king, filters the moves of the knights,
 * bishops, rooks, queens and finally pawns. Both colours share one template, instantiated by side.
 */
#include "board/evasions.h"

#include "board/attacks.h"
#include "board/side_access.h"

namespace {

template <int W>
inline Move* AddPromotions(Move* list, int from, int to, int captured) {
  *list++ = MakeMove(from, to, PAWN, captured, QUEEN);
  *list++ = MakeMove(from, to, PAWN, captured, ROOK);
  *list++ = MakeMove(from, to, PAWN, captured, BISHOP);
  *list++ = MakeMove(from, to, PAWN, captured, KNIGHT);
  return list;
}

// Step from a checker toward the king; 0 for pawns and knights.
template <int W>
inline int CheckLine(const BoardStateRecord& b, int checker, int king) {
  // A pawn does not attack along the diagonal beyond the king. With a black pawn on d5 checking a
  // king on e4, a real direction (-7) would wrongly forbid the retreat to f3.
  if (b.board[checker] == SideOf<!W>::Code(PAWN)) return 0;
  return line_direction[checker][king];
}

template <int W, int TYPE>
inline Move* AddBlocks(const BoardStateRecord& b, Move* list, Bitboard men, Bitboard targets) {
  while (men) {
    const int from = SideOf<W>::NextSquare(men);
    men &= square_gap[from];
    // A pinned man can never answer the check: its pin line and the checker's line meet only at
    // the king, so it is skipped whatever its moves.
    if (IsPinnedToKing(b, W, from)) continue;
    Bitboard moves;
    if constexpr (TYPE == KNIGHT) moves = knight_targets[from];
    else if constexpr (TYPE == BISHOP) moves = BishopAttacks(b, from);
    else if constexpr (TYPE == ROOK) moves = RookAttacks(b, from);
    else moves = QueenAttacks(b, from);
    moves &= targets;
    while (moves) {
      const int to = SideOf<W>::NextSquare(moves);
      *list++ = MakeMove(from, to, TYPE, TypeOn(b, to));
      moves &= square_gap[to];
    }
  }
  return list;
}

template <int W>
Move* GenEvasionsT(const Position& pos, int ply, Move* list) {
  using S = SideOf<W>;
  const BoardStateRecord& b = pos;
  const int king = S::King(b);
  const Bitboard own = S::Occupancy(b);
  const Bitboard enemy = SideOccupied(b, !W);
  const Bitboard empty = ~(own | enemy);

  const Bitboard checkers = AttackersOf(b, king) & enemy;
  const int count = CountSquares(checkers);
  const int c1 = LowestSquare(checkers);
  const int line1 = c1 < 64 ? CheckLine<W>(b, c1, king) : 0;
  int line2 = 0;
  if (count != 1) {
    const int c2 = LowestSquare(checkers & square_gap[c1]);
    line2 = c2 < 64 ? CheckLine<W>(b, c2, king) : 0;
  }
  const int enemy_king = SideOf<!W>::King(b);
  Bitboard targets = square_bit[enemy_king];
  if (count == 1) targets |= squares_between[c1][king] | square_bit[c1];
  // A knight or pawn checker has no squares between: squares_between holds all
  // squares when there is no line, so take only the checker there.
  if (count == 1 && line_direction[c1][king] == 0) targets = square_bit[c1] | square_bit[enemy_king];

  const Bitboard enemy_pawns = SideOf<!W>::Pawns(b);
  const Bitboard enemy_knights = W ? b.b_knight : b.w_knight;
  Bitboard steps = king_targets[king] & ~own;
  while (steps) {
    const int to = S::NextSquare(steps);
    steps &= square_gap[to];
    // The look-up is reversed: the squares a pawn of our colour would attack from here are those
    // from which an enemy pawn attacks it.
    const Bitboard pawn_attackers = W ? white_pawn_targets[to] : black_pawn_targets[to];
    if (pawn_attackers & enemy_pawns) continue;
    if (knight_targets[to] & enemy_knights) continue;
    if (BishopAttacks(b, to) & b.bishops_queens & enemy) continue;
    if (RookAttacks(b, to) & b.rooks_queens & enemy) continue;
    if (king_targets[to] & square_bit[enemy_king]) continue;
    const int direction = line_direction[king][to];
    // The king still stands on its old square in the occupancy and hides the squares behind it
    // from a slider. With a rook on e8 and the king on e4, e3 looks free, but both directions are
    // -8, so the step is refused.
    if (direction != 0 && (direction == line1 || direction == line2)) continue;
    *list++ = MakeMove(king, to, KING, TypeOn(b, to));
  }
  if (count != 1) return list;

  list = AddBlocks<W, KNIGHT>(b, list, S::Knights(b), targets);
  list = AddBlocks<W, BISHOP>(b, list, S::Bishops(b), targets);
  list = AddBlocks<W, ROOK>(b, list, S::Rooks(b), targets);
  list = AddBlocks<W, QUEEN>(b, list, S::Queens(b), targets);

  const Bitboard single = S::Forward(S::Pawns(b)) & empty;
  // Only the landing square must be in targets; the square passed over need only be empty. Against
  // a rook on h4 and a king on a4, e2-e4 blocks although e3 does not.
  Bitboard doubles = S::Forward(single & rank_squares[S::third_rank]) & empty & targets;
  while (doubles) {
    const int to = S::NextSquare(doubles);
    doubles &= square_gap[to];
    const int from = to - 2 * S::forward_step;
    if (!IsPinnedToKing(b, W, from)) *list++ = MakeMove(from, to, PAWN);
  }
  Bitboard pushes = single & targets;
  while (pushes) {
    const int to = S::NextSquare(pushes);
    pushes &= square_gap[to];
    const int from = to - S::forward_step;
    if (IsPinnedToKing(b, W, from)) continue;
    if (Rank(to) == S::last_rank) list = AddPromotions<W>(list, from, to, 0);
    else *list++ = MakeMove(from, to, PAWN);
  }

  const int target = pos.ply_state[ply].ep_target_square;
  Bitboard capturable = targets & enemy;
  if (target) {
    capturable |= targets & square_bit[target];
    const int double_stepper = target - S::forward_step;
    // Taking en passant also removes a checking pawn that has just made its double step, though
    // the landing square is not on the checker: target d6 (43) gives the pawn on d5 (35).
    if (c1 == double_stepper) capturable |= square_bit[target];
  }
  const int pawn_steps[2] = {S::toward_a_step, S::toward_h_step};
  // The file masks stop edge pawns from wrapping round to the other side of the board.
  const Bitboard reach[2] = {S::CaptureTowardA(S::Pawns(b) & not_file_a) & capturable,
                             S::CaptureTowardH(S::Pawns(b) & not_file_h) & capturable};
  for (int side = 0; side < 2; side++) {
    Bitboard captures = reach[side];
    while (captures) {
      const int to = S::NextSquare(captures);
      captures &= square_gap[to];
      const int from = to - pawn_steps[side];
      if (IsPinnedToKing(b, W, from)) continue;
      if (Rank(to) == S::last_rank) list = AddPromotions<W>(list, from, to, TypeOn(b, to));
      else if (b.board[to] == 0) *list++ = MakeMove(from, to, PAWN, PAWN);
      else *list++ = MakeMove(from, to, PAWN, TypeOn(b, to));
    }
  }
  return list;
}

}  // namespace

Move* GenEvasions(const Position& pos, int ply, Side side, Move* list) {
  return side ? GenEvasionsT<1>(pos, ply, list) : GenEvasionsT<0>(pos, ply, list);
}
