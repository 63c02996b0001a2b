/*
 * Builds pseudo-legal moves by masking attack sets with the squares a batch may land on: enemy men
 * for captures, empty squares for quiet moves. Both generators write into the caller's list and
 * return its new end, so one batch can continue where the other stopped. Queen promotions go with
 * the captures and the other promotions with the quiet moves, even when they capture, so the
 * batches share no move. A separate test checks one stored move against the current board without
 * generating. Castling aside, whether the mover's king is left in check is for the caller to find
 * out.
 */
#include "board/movegen.h"

#include "board/attacks.h"
#include "board/side_access.h"

namespace {

// The type of the enemy man that stands on square.
template <int W>
inline int EnemyTypeOn(const BoardStateRecord& b, int square) {
  // Black men have negative codes, so for White a black rook, -6, gives 6. The square must not
  // hold a man of W, whose type would come out negative.
  return W ? -b.board[square] : b.board[square];
}

// One move per target square of one man; the targets hold enemy men when
// CAPTURES is set and are empty squares otherwise.
template <int W, bool CAPTURES>
inline Move* AddTargets(const BoardStateRecord& b, Move* list, int from, int piece, Bitboard targets) {
  while (targets) {
    const int to = SideOf<W>::NextSquare(targets);
    *list++ = MakeMove(from, to, piece, CAPTURES ? EnemyTypeOn<W>(b, to) : 0);
    targets = SideOf<W>::WithoutNext(targets, to);
  }
  return list;
}

// Every man of one type: targets = its attack set masked with mask.
template <int W, bool CAPTURES, int TYPE>
inline Move* AddPieceMoves(const BoardStateRecord& b, Move* list, Bitboard men, Bitboard mask) {
  while (men) {
    const int from = SideOf<W>::NextSquare(men);
    Bitboard attacks;
    // TYPE is a template argument, so only one branch remains in each instance; the last one
    // serves the king.
    if constexpr (TYPE == KNIGHT) attacks = knight_targets[from];
    else if constexpr (TYPE == BISHOP) attacks = BishopAttacks(b, from);
    else if constexpr (TYPE == ROOK) attacks = RookAttacks(b, from);
    else if constexpr (TYPE == QUEEN) attacks = QueenAttacks(b, from);
    else attacks = king_targets[from];
    // Attack sets may include W's own men as blockers. The mask, enemy men or empty squares, drops
    // them.
    list = AddTargets<W, CAPTURES>(b, list, from, TYPE, attacks & mask);
    men = SideOf<W>::WithoutNext(men, from);
  }
  return list;
}

// Pawn captures onto targets from the shifted pawn set; step = to - from.
template <int W>
inline Move* AddPawnCaptures(const BoardStateRecord& b, Move* list, Bitboard targets, int step) {
  using S = SideOf<W>;
  while (targets) {
    const int to = S::NextSquare(targets);
    const int from = to - step;
    // On the last rank only the queen promotion is made here; GenQuietMoves adds the rest. On
    // other ranks an empty target can only be the en-passant square, so the victim is entered as a
    // pawn although none stands on to.
    if (Rank(to) == S::last_rank) {
      *list++ = MakeMove(from, to, PAWN, EnemyTypeOn<W>(b, to), QUEEN);
    } else if (b.board[to] == 0) {
      *list++ = MakeMove(from, to, PAWN, PAWN);
    } else {
      *list++ = MakeMove(from, to, PAWN, EnemyTypeOn<W>(b, to));
    }
    targets = S::WithoutNext(targets, to);
  }
  return list;
}

// Knights, bishops, rooks, queens and the king, in that order, onto mask.
template <int W, bool CAPTURES>
inline Move* AddAllPieceMoves(const BoardStateRecord& b, Move* list, Bitboard mask) {
  using S = SideOf<W>;
  list = AddPieceMoves<W, CAPTURES, KNIGHT>(b, list, S::Knights(b), mask);
  list = AddPieceMoves<W, CAPTURES, BISHOP>(b, list, S::Bishops(b), mask);
  list = AddPieceMoves<W, CAPTURES, ROOK>(b, list, S::Rooks(b), mask);
  list = AddPieceMoves<W, CAPTURES, QUEEN>(b, list, S::Queens(b), mask);
  // The king is stored as a square, so it is turned into a one-bit set to pass through the same
  // loop.
  return AddPieceMoves<W, CAPTURES, KING>(b, list, square_bit[S::King(b)], mask);
}

// The queen is left out because the capture batch has made that promotion already.
template <int W>
inline Move* AddUnderPromotions(Move* list, int from, int to, int captured) {
  *list++ = MakeMove(from, to, PAWN, captured, ROOK);
  *list++ = MakeMove(from, to, PAWN, captured, BISHOP);
  *list++ = MakeMove(from, to, PAWN, captured, KNIGHT);
  return list;
}

// Piece captures come first, then queen promotions by a push, then pawn captures toward the a-file
// and toward the h-file.
template <int W>
Move* GenCapturesT(const Position& pos, int ply, Move* list) {
  using S = SideOf<W>;
  const BoardStateRecord& b = pos;
  const Bitboard enemy = SideOccupied(b, !W);
  const Bitboard empty = ~Occupied(b);
  list = AddAllPieceMoves<W, true>(b, list, enemy);

  // Only pawns one step from promotion are pushed here. These moves carry captured 0 although they
  // are in the capture batch.
  Bitboard pushes = S::Forward(S::Pawns(b) & rank_squares[S::seventh_rank]) & empty;
  while (pushes) {
    const int to = S::NextSquare(pushes);
    *list++ = MakeMove(to - S::forward_step, to, PAWN, 0, QUEEN);
    pushes = S::WithoutNext(pushes, to);
  }

  Bitboard capturable = enemy;
  // The target is added after the piece captures were made, so only pawns can take on that empty
  // square.
  if (pos.ply_state[ply].ep_target_square) capturable |= square_bit[pos.ply_state[ply].ep_target_square];
  // The file mask stops a shift from wrapping round the board edge: a white pawn on a4, 24, plus 7
  // would land on 31, which is h4.
  list =
      AddPawnCaptures<W>(b, list, S::CaptureTowardA(S::Pawns(b) & not_file_a) & capturable, S::toward_a_step);
  list =
      AddPawnCaptures<W>(b, list, S::CaptureTowardH(S::Pawns(b) & not_file_h) & capturable, S::toward_h_step);
  return list;
}

template <int W>
Move* GenQuietMovesT(const Position& pos, int ply, Move* list) {
  using S = SideOf<W>;
  const BoardStateRecord& b = pos;
  const Bitboard enemy = SideOccupied(b, !W);
  const Bitboard empty = ~Occupied(b);
  const int8_t rights = S::CastleByte(pos, ply);
  // Both 0 (rights lost) and a negative value (already castled) rule castling out.
  if (rights > 0) {
    const int base = 8 * S::home_rank;
    const int8_t* board = b.board;
    // The king's square, the one it crosses and the one it reaches must all be free of attack. The
    // rights stand for king and rook being at home, so neither is looked up.
    if ((rights & 1) && !board[base + 5] && !board[base + 6] && !IsSquareAttacked(b, base + 4, !W) &&
        !IsSquareAttacked(b, base + 5, !W) && !IsSquareAttacked(b, base + 6, !W)) {
      *list++ = W ? WHITE_SHORT_CASTLE : BLACK_SHORT_CASTLE;
    }
    // The b-file square must be empty for the rook to pass, but it may be attacked, since the king
    // does not cross it.
    if ((rights & 2) && !board[base + 1] && !board[base + 2] && !board[base + 3] &&
        !IsSquareAttacked(b, base + 2, !W) && !IsSquareAttacked(b, base + 3, !W) &&
        !IsSquareAttacked(b, base + 4, !W)) {
      *list++ = W ? WHITE_LONG_CASTLE : BLACK_LONG_CASTLE;
    }
  }
  list = AddAllPieceMoves<W, false>(b, list, empty);

  const Bitboard single = S::Forward(S::Pawns(b)) & empty;
  // Double steps grow from single steps that reached the third rank, so both squares are known to
  // be empty. From e2, 12, the pawn must pass 20 to reach 28.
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
    // The queen promotion by this same push is in the capture batch, so only the three lesser ones
    // are added.
    if (Rank(to) == S::last_rank) list = AddUnderPromotions<W>(list, from, to, 0);
    else *list++ = MakeMove(from, to, PAWN);
    steps = S::WithoutNext(steps, to);
  }

  // Promotions that capture are split in the same way: the queen is in the capture batch, the
  // lesser pieces are added here with their victim.
  const Bitboard last_rank_enemy = enemy & rank_squares[S::last_rank];
  const int steps_ah[2] = {S::toward_a_step, S::toward_h_step};
  const Bitboard targets_ah[2] = {S::CaptureTowardA(S::Pawns(b) & not_file_a) & last_rank_enemy,
                                  S::CaptureTowardH(S::Pawns(b) & not_file_h) & last_rank_enemy};
  for (int side = 0; side < 2; side++) {
    Bitboard targets = targets_ah[side];
    while (targets) {
      const int to = S::NextSquare(targets);
      list = AddUnderPromotions<W>(list, to - steps_ah[side], to, EnemyTypeOn<W>(b, to));
      targets = S::WithoutNext(targets, to);
    }
  }
  return list;
}

// Castling as a stored move: the rights and the empty and unattacked squares.
template <int W>
int IsCastlingValid(const Position& pos, int ply, int from, int to) {
  using S = SideOf<W>;
  const int8_t rights = S::CastleByte(pos, ply);
  if (rights <= 0) return 0;
  const int base = 8 * S::home_rank;
  // Only a king on its home square castles; any other two-file step is no move.
  if (from != base + 4) return 0;
  const int8_t* board = pos.board;
  const Bitboard enemy = SideOccupied(pos, !W);
  if (to == base + 2) {
    if (!(rights & 2) || board[base + 1] || board[base + 2] || board[base + 3]) return 0;
    // Covers the c, d and e files, the king's whole path; the b-file was only tested for being
    // empty.
    for (int square = base + 2; square <= base + 4; square++) {
      if (AttackersOf(pos, square) & enemy) return 0;
    }
    return 1;
  }
  if (to == base + 6) {
    if (!(rights & 1) || board[base + 5] || board[base + 6]) return 0;
    for (int square = base + 4; square <= base + 6; square++) {
      if (AttackersOf(pos, square) & enemy) return 0;
    }
    return 1;
  }
  return 0;
}

}  // namespace

Move* GenCaptures(const Position& pos, int ply, Side side, Move* list) {
  return side ? GenCapturesT<1>(pos, ply, list) : GenCapturesT<0>(pos, ply, list);
}

Move* GenQuietMoves(const Position& pos, int ply, Side side, Move* list) {
  return side ? GenQuietMovesT<1>(pos, ply, list) : GenQuietMovesT<0>(pos, ply, list);
}

int IsMoveValid(const Position& pos, int ply, Side side, Move move) {
  const int from = From(move);
  const int to = To(move);
  const int piece = Piece(move);
  const int captured = Captured(move);
  const int8_t* board = pos.board;
  // Rejects a move whose man is no longer on its square, or whose square now holds a man of
  // another type or side. Piece 0 needs its own test, because an empty square would match it.
  if (piece == 0 || board[from] != (side ? piece : -piece)) return 0;

  if (piece == KING && (from - to == 2 || to - from == 2)) {
    return side ? IsCastlingValid<1>(pos, ply, from, to) : IsCastlingValid<0>(pos, ply, from, to);
  }
  if (piece == PAWN) {
    const int distance = to - from;
    if (distance == 8 || distance == -8) {
      // The distance is accepted with either sign above, so a step backwards has to be refused
      // here.
      const bool forward = side ? to > from : to < from;
      return forward && board[to] == 0 && captured == 0;
    }
    if (distance == 16 || distance == -16) {
      const bool forward = side ? to > from : to < from;
      const int between = side ? to - 8 : to + 8;
      return forward && board[between] == 0 && board[to] == 0 && captured == 0;
    }
    // Whatever is neither a single nor a double step has to be a capture.
    if (captured == 0) return 0;
    // Capturing onto an empty square can only be en passant, so the victim must stand behind the
    // target and the target must be the one recorded at ply. For White e5xd6, to is 43 and a black
    // pawn must be on 35.
    if (board[to] == 0) {
      const int behind = side ? to - 8 : to + 8;
      if (captured == PAWN && board[behind] == (side ? -PAWN : PAWN) &&
          to == pos.ply_state[ply].ep_target_square && (AttackSetOf(pos, from, side) & square_bit[to])) {
        return 1;
      }
      return 0;
    }
  }
  const int target = board[to];
  const bool enemy_on_to = side ? target < 0 : target > 0;
  const int target_type = enemy_on_to ? (target < 0 ? -target : target) : 0;
  if (target != 0 && !enemy_on_to) return 0;
  // The victim named in the move must be the one standing there now. DoMove and UndoMove update
  // counts, keys and bitboards from the move's captured type, so a stale one would corrupt the
  // position.
  if (captured != target_type) return 0;
  // For sliders the attack set comes from the present occupancy, so a line that has since been
  // blocked fails here.
  return (AttackSetOf(pos, from, side) & square_bit[to]) ? 1 : 0;
}
