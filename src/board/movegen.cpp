#include "board/movegen.h"

#include "board/attacks.h"
#include "board/side_access.h"

namespace {

// The type of the enemy man that stands on square.
template <int W>
inline int EnemyTypeOn(int square) {
  return W ? -BoardState.board[square] : BoardState.board[square];
}

// One move per target square of one man; the targets hold enemy men when
// CAPTURES is set and are empty squares otherwise.
template <int W, bool CAPTURES>
inline Move* AddTargets(Move* list, int from, int piece, Bitboard targets) {
  while (targets) {
    const int to = SideOf<W>::NextSquare(targets);
    *list++ = MakeMove(from, to, piece, CAPTURES ? EnemyTypeOn<W>(to) : 0);
    targets = SideOf<W>::WithoutNext(targets, to);
  }
  return list;
}

// Every man of one type: targets = its attack set masked with mask.
template <int W, bool CAPTURES, int TYPE>
inline Move* AddPieceMoves(Move* list, Bitboard men, Bitboard mask) {
  while (men) {
    const int from = SideOf<W>::NextSquare(men);
    Bitboard attacks;
    if constexpr (TYPE == KNIGHT) attacks = knight_targets[from];
    else if constexpr (TYPE == BISHOP) attacks = BishopAttacks(from);
    else if constexpr (TYPE == ROOK) attacks = RookAttacks(from);
    else if constexpr (TYPE == QUEEN) attacks = QueenAttacks(from);
    else attacks = king_targets[from];
    list = AddTargets<W, CAPTURES>(list, from, TYPE, attacks & mask);
    men = SideOf<W>::WithoutNext(men, from);
  }
  return list;
}

// Pawn captures onto targets from the shifted pawn set; step = to - from.
template <int W>
inline Move* AddPawnCaptures(Move* list, Bitboard targets, int step) {
  using S = SideOf<W>;
  while (targets) {
    const int to = S::NextSquare(targets);
    const int from = to - step;
    if (Rank(to) == S::last_rank) {
      *list++ = MakeMove(from, to, PAWN, EnemyTypeOn<W>(to), QUEEN);
    } else if (BoardState.board[to] == 0) {
      *list++ = MakeMove(from, to, PAWN, PAWN);
    } else {
      *list++ = MakeMove(from, to, PAWN, EnemyTypeOn<W>(to));
    }
    targets = S::WithoutNext(targets, to);
  }
  return list;
}

// Knights, bishops, rooks, queens and the king, in that order, onto mask.
template <int W, bool CAPTURES>
inline Move* AddAllPieceMoves(Move* list, Bitboard mask) {
  using S = SideOf<W>;
  list = AddPieceMoves<W, CAPTURES, KNIGHT>(list, S::Knights(), mask);
  list = AddPieceMoves<W, CAPTURES, BISHOP>(list, S::Bishops(), mask);
  list = AddPieceMoves<W, CAPTURES, ROOK>(list, S::Rooks(), mask);
  list = AddPieceMoves<W, CAPTURES, QUEEN>(list, S::Queens(), mask);
  return AddPieceMoves<W, CAPTURES, KING>(list, square_bit[S::King()], mask);
}

template <int W>
inline Move* AddUnderPromotions(Move* list, int from, int to, int captured) {
  *list++ = MakeMove(from, to, PAWN, captured, ROOK);
  *list++ = MakeMove(from, to, PAWN, captured, BISHOP);
  *list++ = MakeMove(from, to, PAWN, captured, KNIGHT);
  return list;
}

template <int W>
Move* GenCapturesT(int ply, Move* list) {
  using S = SideOf<W>;
  const Bitboard enemy = SideOccupied(!W);
  const Bitboard empty = ~Occupied();
  list = AddAllPieceMoves<W, true>(list, enemy);

  Bitboard pushes = S::Forward(S::Pawns() & rank_squares[S::seventh_rank]) & empty;
  while (pushes) {
    const int to = S::NextSquare(pushes);
    *list++ = MakeMove(to - S::forward_step, to, PAWN, 0, QUEEN);
    pushes = S::WithoutNext(pushes, to);
  }

  Bitboard capturable = enemy;
  if (ply_state[ply].ep_target_square) capturable |= square_bit[ply_state[ply].ep_target_square];
  list = AddPawnCaptures<W>(list, S::CaptureTowardA(S::Pawns() & not_file_a) & capturable, S::toward_a_step);
  list = AddPawnCaptures<W>(list, S::CaptureTowardH(S::Pawns() & not_file_h) & capturable, S::toward_h_step);
  return list;
}

template <int W>
Move* GenQuietMovesT(int ply, Move* list) {
  using S = SideOf<W>;
  const Bitboard enemy = SideOccupied(!W);
  const Bitboard empty = ~Occupied();
  const int8_t rights = S::CastleByte(ply);
  if (rights > 0) {
    const int base = 8 * S::home_rank;
    const int8_t* board = BoardState.board;
    if ((rights & 1) && !board[base + 5] && !board[base + 6] && !IsSquareAttacked(base + 4, !W) &&
        !IsSquareAttacked(base + 5, !W) && !IsSquareAttacked(base + 6, !W)) {
      *list++ = W ? WHITE_SHORT_CASTLE : BLACK_SHORT_CASTLE;
    }
    if ((rights & 2) && !board[base + 1] && !board[base + 2] && !board[base + 3] &&
        !IsSquareAttacked(base + 2, !W) && !IsSquareAttacked(base + 3, !W) && !IsSquareAttacked(base + 4, !W)) {
      *list++ = W ? WHITE_LONG_CASTLE : BLACK_LONG_CASTLE;
    }
  }
  list = AddAllPieceMoves<W, false>(list, empty);

  const Bitboard single = S::Forward(S::Pawns()) & empty;
  Bitboard doubles = S::Forward(single & rank_squares[S::third_rank]) & empty;
  while (doubles) {
    const int to = S::NextSquare(doubles);
    *list++ = MakeMove(to - 2 * S::forward_step, to, PAWN);
    doubles = S::WithoutNext(doubles, to);
  }
  Bitboard steps = single;
  while (steps) {
    const int to = S::NextSquare(steps);
    const int from = to - S::forward_step;
    if (Rank(to) == S::last_rank) list = AddUnderPromotions<W>(list, from, to, 0);
    else *list++ = MakeMove(from, to, PAWN);
    steps = S::WithoutNext(steps, to);
  }

  const Bitboard last_rank_enemy = enemy & rank_squares[S::last_rank];
  const int steps_ah[2] = {S::toward_a_step, S::toward_h_step};
  const Bitboard targets_ah[2] = {S::CaptureTowardA(S::Pawns() & not_file_a) & last_rank_enemy,
                                  S::CaptureTowardH(S::Pawns() & not_file_h) & last_rank_enemy};
  for (int side = 0; side < 2; side++) {
    Bitboard targets = targets_ah[side];
    while (targets) {
      const int to = S::NextSquare(targets);
      list = AddUnderPromotions<W>(list, to - steps_ah[side], to, EnemyTypeOn<W>(to));
      targets = S::WithoutNext(targets, to);
    }
  }
  return list;
}

// Castling as a stored move: the rights and the empty and unattacked squares.
template <int W>
int IsCastlingValid(int ply, int from, int to) {
  using S = SideOf<W>;
  const int8_t rights = S::CastleByte(ply);
  if (rights <= 0) return 0;
  const int base = 8 * S::home_rank;
  // Only a king on its home square castles; any other two-file step is no move.
  if (from != base + 4) return 0;
  const int8_t* board = BoardState.board;
  const Bitboard enemy = SideOccupied(!W);
  if (to == base + 2) {
    if (!(rights & 2) || board[base + 1] || board[base + 2] || board[base + 3]) return 0;
    for (int square = base + 2; square <= base + 4; square++) {
      if (AttackersOf(square) & enemy) return 0;
    }
    return 1;
  }
  if (to == base + 6) {
    if (!(rights & 1) || board[base + 5] || board[base + 6]) return 0;
    for (int square = base + 4; square <= base + 6; square++) {
      if (AttackersOf(square) & enemy) return 0;
    }
    return 1;
  }
  return 0;
}

}  // namespace

Move* GenCaptures(int ply, Side side, Move* list) {
  return side ? GenCapturesT<1>(ply, list) : GenCapturesT<0>(ply, list);
}

Move* GenQuietMoves(int ply, Side side, Move* list) {
  return side ? GenQuietMovesT<1>(ply, list) : GenQuietMovesT<0>(ply, list);
}

int IsMoveValid(int ply, Side side, Move move) {
  const int from = From(move);
  const int to = To(move);
  const int piece = Piece(move);
  const int captured = Captured(move);
  const int8_t* board = BoardState.board;
  if (piece == 0 || board[from] != (side ? piece : -piece)) return 0;

  if (piece == KING && (from - to == 2 || to - from == 2)) {
    return side ? IsCastlingValid<1>(ply, from, to) : IsCastlingValid<0>(ply, from, to);
  }
  if (piece == PAWN) {
    const int distance = to - from;
    if (distance == 8 || distance == -8) {
      const bool forward = side ? to > from : to < from;
      return forward && board[to] == 0 && captured == 0;
    }
    if (distance == 16 || distance == -16) {
      const bool forward = side ? to > from : to < from;
      const int between = side ? to - 8 : to + 8;
      return forward && board[between] == 0 && board[to] == 0 && captured == 0;
    }
    if (captured == 0) return 0;
    if (board[to] == 0) {
      const int behind = side ? to - 8 : to + 8;
      if (captured == PAWN && board[behind] == (side ? -PAWN : PAWN) && to == ply_state[ply].ep_target_square &&
          (AttackSetOf(from, side) & square_bit[to])) {
        return 1;
      }
      return 0;
    }
  }
  const int target = board[to];
  const bool enemy_on_to = side ? target < 0 : target > 0;
  const int target_type = enemy_on_to ? (target < 0 ? -target : target) : 0;
  if (target != 0 && !enemy_on_to) return 0;
  if (captured != target_type) return 0;
  return (AttackSetOf(from, side) & square_bit[to]) ? 1 : 0;
}
