/*
 * Generates, tests and plays chess moves on the toolkit's position. GeneratePseudo lists moves by
 * how the men move; EPDGenerateLegal, EPDHasLegalMove and EPDPerft then play each one on a copy
 * with EPDExecute and reject those that leave the mover's king attacked. EPDExecute itself checks
 * nothing and trusts the move's flags, so moves from elsewhere go through EPDExecuteUpdate, which
 * looks them up among the legal ones first.
 */
#include "epdkit/epd_moves.h"

#include <initializer_list>

#include "epdkit/epd_fatal.h"
#include "epdkit/epd_geometry.h"

namespace {

constexpr const EPDGeometry& kGeo = kEPDGeometry;

// Castling flags a move from or to each square takes away.
constexpr uint8_t CastleMask(int sq) {
  // Squares are numbered 8 * rank + file from a1 = 0, so 4 is e1 and 63 is h8. A king's home
  // square takes both of its flags, a rook's home square one.
  switch (sq) {
    case 0: return EPD_CASTLE_WQ;
    case 4: return EPD_CASTLE_WK | EPD_CASTLE_WQ;
    case 7: return EPD_CASTLE_WK;
    case 56: return EPD_CASTLE_BQ;
    case 60: return EPD_CASTLE_BK | EPD_CASTLE_BQ;
    case 63: return EPD_CASTLE_BK;
    default: return 0;
  }
}

inline void Add(EPDMoveList& list, int from, int to, uint8_t man, uint8_t captured, uint8_t promotion,
                uint8_t flags) {
  list.moves[list.count++] =
      EPDMove{static_cast<uint8_t>(from), static_cast<uint8_t>(to), man, captured, promotion, flags};
}

void AddPawnMoves(EPDMoveList& list, int from, int to, uint8_t man, uint8_t captured, int colour,
                  uint8_t flags) {
  const int last = colour == EPD_WHITE ? 7 : 0;
  // Reaching the last rank yields four moves, one per promotion piece, and never a plain pawn
  // move.
  if (EPDRankOf(to) == last) {
    for (int kind : {EPD_QUEEN, EPD_ROOK, EPD_BISHOP, EPD_KNIGHT}) {
      Add(list, from, to, man, captured, EPDMan(colour, kind), flags);
    }
  } else {
    Add(list, from, to, man, captured, 0, flags);
  }
}

// Moves obeying how the men move, not yet tested for leaving the king in check.
void GeneratePseudo(const EPDPosition& pos, EPDMoveList& list) {
  list.count = 0;
  const int us = pos.active, them = us ^ 1;
  for (int from = 0; from < 64; from++) {
    const uint8_t man = pos.board[from];
    if (man == 0 || EPDColourOf(man) != us) continue;
    const int kind = EPDKindOf(man);
    switch (kind) {
      case EPD_PAWN: {
        const int forward = us == EPD_WHITE ? 8 : -8;
        const int rank = EPDRankOf(from), file = EPDFileOf(from);
        const int to = from + forward;
        if (to < 0 || to > 63) break;  // a pawn on its last rank (an illegal set-up) has no moves
        if (pos.board[to] == 0) {
          AddPawnMoves(list, from, to, man, 0, us, 0);
          // The double step is tried only inside the test for an empty first square, so a pawn
          // cannot jump over a man. From its start rank the second square is always on the board.
          const int start = us == EPD_WHITE ? 1 : 6;
          if (rank == start && pos.board[to + forward] == 0)
            Add(list, from, to + forward, man, 0, 0, EPD_MOVE_DOUBLE);
        }
        for (int side : {-1, 1}) {
          // Without this test a capture would wrap round the board edge: a pawn on a2 (8) has to =
          // 16, and side -1 would give 15, which is h2.
          if (file + side < 0 || file + side > 7) continue;
          const int target = to + side;
          const uint8_t victim = pos.board[target];
          if (victim != 0 && EPDColourOf(victim) == them && EPDKindOf(victim) != EPD_KING) {
            AddPawnMoves(list, from, target, man, victim, us, 0);
          } else if (target == pos.ep && victim == 0 && pos.board[target - forward] == EPDMan(them, EPD_PAWN)) {
            // The captured pawn stands beside the mover, not on the target: White's e5 (36) to d6
            // (43) takes the pawn on d5 (35).
            Add(list, from, target, man, EPDMan(them, EPD_PAWN), 0, EPD_MOVE_EN_PASSANT);
          }
        }
        break;
      }
      case EPD_KNIGHT:
      case EPD_KING: {
        // Knight and king differ only in their target table, so they share one loop.
        const int8_t* targets = kind == EPD_KNIGHT ? kGeo.knight[from] : kGeo.king[from];
        const int n = kind == EPD_KNIGHT ? kGeo.knight_count[from] : kGeo.king_count[from];
        for (int i = 0; i < n; i++) {
          const int to = targets[i];
          const uint8_t victim = pos.board[to];
          if (victim == 0) {
            Add(list, from, to, man, 0, 0, 0);
          } else if (EPDColourOf(victim) == them && EPDKindOf(victim) != EPD_KING) {
            Add(list, from, to, man, victim, 0, 0);
          }
        }
        break;
      }
      default: {
        // Rays 0 to 3 are orthogonal and 4 to 7 diagonal: the rook uses 0 to 3, the bishop 4 to 7
        // and the queen all eight.
        const int first = kind == EPD_BISHOP ? 4 : 0;
        const int last = kind == EPD_ROOK ? 4 : 8;
        for (int d = first; d < last; d++) {
          for (int i = 0; i < kGeo.ray_length[from][d]; i++) {
            const int to = kGeo.ray[from][d][i];
            const uint8_t victim = pos.board[to];
            if (victim == 0) {
              Add(list, from, to, man, 0, 0, 0);
              continue;
            }
            // The first man met ends the ray; it is captured if it is an enemy other than the
            // king.
            if (EPDColourOf(victim) == them && EPDKindOf(victim) != EPD_KING)
              Add(list, from, to, man, victim, 0, 0);
            break;
          }
        }
        break;
      }
    }
  }
  // Castling: flag set, king and rook at home, the squares between empty, and
  // the king neither in check nor crossing an attacked square.
  const int home = us == EPD_WHITE ? 0 : 56;
  const uint8_t king = EPDMan(us, EPD_KING), rook = EPDMan(us, EPD_ROOK);
  const uint8_t short_flag = us == EPD_WHITE ? EPD_CASTLE_WK : EPD_CASTLE_BK;
  const uint8_t long_flag = us == EPD_WHITE ? EPD_CASTLE_WQ : EPD_CASTLE_BQ;
  if ((pos.castling & (short_flag | long_flag)) && pos.board[home + 4] == king &&
      !EPDSquareAttacked(pos, home + 4, them)) {
    // The king's arrival square is not tested for attack here; the legality test after generation
    // rejects such a move.
    if ((pos.castling & short_flag) && pos.board[home + 7] == rook && pos.board[home + 5] == 0 &&
        pos.board[home + 6] == 0 && !EPDSquareAttacked(pos, home + 5, them)) {
      Add(list, home + 4, home + 6, king, 0, 0, EPD_MOVE_CASTLE);
    }
    // The square next to the rook, b1 or b8, must be empty but may be attacked, since the king
    // does not cross it.
    if ((pos.castling & long_flag) && pos.board[home] == rook && pos.board[home + 1] == 0 &&
        pos.board[home + 2] == 0 && pos.board[home + 3] == 0 && !EPDSquareAttacked(pos, home + 3, them)) {
      Add(list, home + 4, home + 2, king, 0, 0, EPD_MOVE_CASTLE);
    }
  }
}

}  // namespace

bool EPDSquareAttacked(const EPDPosition& pos, int square, int by) {
  // Looks outward from the square for men of colour `by` that could reach it. The square itself
  // may be empty or hold either colour, and pinned attackers count as well.
  const uint8_t knight = EPDMan(by, EPD_KNIGHT);
  for (int i = 0; i < kGeo.knight_count[square]; i++) {
    if (pos.board[kGeo.knight[square][i]] == knight) return true;
  }
  const uint8_t king = EPDMan(by, EPD_KING);
  for (int i = 0; i < kGeo.king_count[square]; i++) {
    if (pos.board[kGeo.king[square][i]] == king) return true;
  }
  // A pawn of colour `by` attacks from one rank behind the square, as it moves.
  const int file = EPDFileOf(square);
  // White pawns that attack e4 (rank index 3) stand on rank index 2, on d3 and f3.
  const int from_rank = EPDRankOf(square) + (by == EPD_WHITE ? -1 : 1);
  if (from_rank >= 0 && from_rank < 8) {
    const uint8_t pawn = EPDMan(by, EPD_PAWN);
    if (file > 0 && pos.board[8 * from_rank + file - 1] == pawn) return true;
    if (file < 7 && pos.board[8 * from_rank + file + 1] == pawn) return true;
  }
  const uint8_t queen = EPDMan(by, EPD_QUEEN);
  for (int d = 0; d < 8; d++) {
    // A queen fits on any ray, a rook on the orthogonal ones and a bishop on the diagonals; the
    // first man of another kind blocks the ray.
    const uint8_t slider = EPDMan(by, d < 4 ? EPD_ROOK : EPD_BISHOP);
    for (int i = 0; i < kGeo.ray_length[square][d]; i++) {
      const uint8_t man = pos.board[kGeo.ray[square][d][i]];
      if (man == 0) continue;
      if (man == slider || man == queen) return true;
      break;
    }
  }
  return false;
}

bool EPDInCheck(const EPDPosition& pos, int colour) {
  // A side without a king is never in check, so none of its pseudo-legal moves is rejected.
  return pos.king[colour] != EPD_NO_KING && EPDSquareAttacked(pos, pos.king[colour], colour ^ 1);
}

void EPDExecute(EPDPosition& pos, const EPDMove& move) {
  const int us = pos.active;
  pos.board[move.from] = 0;
  pos.board[move.to] = move.promotion ? move.promotion : move.man;
  // The captured pawn is behind the arrival square: White arriving on 43 clears 35.
  if (move.flags & EPD_MOVE_EN_PASSANT) pos.board[move.to + (us == EPD_WHITE ? -8 : 8)] = 0;
  if (move.flags & EPD_MOVE_CASTLE) {
    // The king has already moved through from and to; only the rook is left, from h to f or from a
    // to d.
    const int home = us == EPD_WHITE ? 0 : 56;
    const bool short_side = move.to == home + 6;
    pos.board[short_side ? home + 5 : home + 3] = pos.board[short_side ? home + 7 : home];
    pos.board[short_side ? home + 7 : home] = 0;
  }
  if (EPDKindOf(move.man) == EPD_KING) pos.king[us] = move.to;
  // The arrival square counts too: capturing a rook on h8 takes away Black's short castling
  // although Black's own men have not moved.
  pos.castling &= static_cast<uint8_t>(~(CastleMask(move.from) | CastleMask(move.to)));
  // The midpoint is the square passed over: e2 (12) to e4 (28) gives 20, e3. It is set after each
  // double step, whether or not an enemy pawn can use it, and any other move clears it.
  pos.ep = (move.flags & EPD_MOVE_DOUBLE) ? static_cast<int8_t>((move.from + move.to) / 2) : EPD_NO_SQUARE;
  pos.hmvc = (EPDKindOf(move.man) == EPD_PAWN || move.captured) ? 0 : pos.hmvc + 1;
  // Full moves are counted after Black's move.
  if (us == EPD_BLACK) pos.fmvn++;
  pos.active = static_cast<uint8_t>(us ^ 1);
}

void EPDGenerateLegal(const EPDPosition& pos, EPDMoveList& list) {
  EPDMoveList pseudo;
  GeneratePseudo(pos, pseudo);
  list.count = 0;
  for (int i = 0; i < pseudo.count; i++) {
    EPDPosition next = pos;
    EPDExecute(next, pseudo.moves[i]);
    // EPDExecute has passed the turn in next, so the mover's colour is taken from the unchanged
    // pos.
    if (!EPDInCheck(next, pos.active)) list.moves[list.count++] = pseudo.moves[i];
  }
}

bool EPDHasLegalMove(const EPDPosition& pos) {
  EPDMoveList pseudo;
  GeneratePseudo(pos, pseudo);
  for (int i = 0; i < pseudo.count; i++) {
    EPDPosition next = pos;
    EPDExecute(next, pseudo.moves[i]);
    // Stops at the first legal move, which is cheaper than building the full list.
    if (!EPDInCheck(next, pos.active)) return true;
  }
  return false;
}

void EPDMarkMates(const EPDPosition& pos, EPDMoveList& list) {
  for (int i = 0; i < list.count; i++) {
    EPDPosition next = pos;
    EPDExecute(next, list.moves[i]);
    // Check and no legal reply together make mate; a stalemating move is left unmarked.
    if (EPDInCheck(next, next.active) && !EPDHasLegalMove(next)) list.moves[i].flags |= EPD_MOVE_MATES;
  }
}

void EPDExecuteUpdate(EPDPosition& pos, const EPDMove& move) {
  EPDMoveList list;
  EPDGenerateLegal(pos, list);
  for (int i = 0; i < list.count; i++) {
    if (EPDSameMove(list.moves[i], move)) {
      // The generated move is played rather than the caller's, so the flags EPDExecute relies on
      // come from the generator.
      EPDExecute(pos, list.moves[i]);
      return;
    }
  }
  // Reached when the move is not legal in pos; the program ends here and pos is unchanged.
  EPDFatal("EPDExecuteUpdate: can't find move");
}

uint64_t EPDPerft(const EPDPosition& pos, int depth) {
  // Depth 0 counts the position itself as one leaf.
  if (depth <= 0) return 1;
  EPDMoveList pseudo;
  GeneratePseudo(pos, pseudo);
  uint64_t total = 0;
  for (int i = 0; i < pseudo.count; i++) {
    EPDPosition next = pos;
    EPDExecute(next, pseudo.moves[i]);
    if (EPDInCheck(next, pos.active)) continue;
    // At depth 1 each legal move is one leaf, which spares a call per leaf. The initial position
    // gives 20 at depth 1 and 400 at depth 2.
    total += depth == 1 ? 1 : EPDPerft(next, depth - 1);
  }
  return total;
}
