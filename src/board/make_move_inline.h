// DoMove and UndoMove written once per side as inline templates: make_move.cpp
// builds the plain functions from them, and a hot loop that knows its side at
// compile time (perft) inlines them directly. Every step is forced inline: the
// calls and register saves of out-of-line steps cost more than the steps do.
#pragma once

#include "board/position.h"
#include "board/random.h"
#include "board/side_access.h"
#include "board/tables.h"

namespace move_making {

// Indexed by type code: pawn 1, knight 2, king 3, bishop 5, rook 6, queen 7. The king and the
// unused codes 0 and 4 count nothing.
inline constexpr int kMaterial[8] = {0, 1000, 3200, 0, 0, 3200, 5000, 9000};
// What a man adds to its side's PieceCount. Pawns weigh 0 because PawnCount counts them
// separately.
inline constexpr int kWeight[8] = {0, 0, 2, 0, 0, 3, 5, 9};

// The target bit is set with OR, not toggled: on a capture the victim's bit is already there, and
// these boards do not tell the sides apart, so a toggle would empty the occupied square.
[[gnu::always_inline]] inline void MoveRotated(BoardStateRecord& b, int from, int to) {
  b.rotated_occ_l90 = (b.rotated_occ_l90 & square_gap_rl90[from]) | square_bit_rl90[to];
  b.rotated_occ_l45 = (b.rotated_occ_l45 & square_gap_rl45[from]) | square_bit_rl45[to];
  b.rotated_occ_r45 = (b.rotated_occ_r45 & square_gap_rr45[from]) | square_bit_rr45[to];
}

// DoMove needs this only for an en-passant victim, the one captured man whose square the mover
// does not take over.
[[gnu::always_inline]] inline void ClearRotated(BoardStateRecord& b, int square) {
  b.rotated_occ_l90 &= square_gap_rl90[square];
  b.rotated_occ_l45 &= square_gap_rl45[square];
  b.rotated_occ_r45 &= square_gap_rr45[square];
}

[[gnu::always_inline]] inline void SetRotated(BoardStateRecord& b, int square) {
  b.rotated_occ_l90 |= square_bit_rl90[square];
  b.rotated_occ_l45 |= square_bit_rl45[square];
  b.rotated_occ_r45 |= square_bit_rr45[square];
}

// Picks the bitboard for a type known only at run time, such as a promotion. KING must not be
// passed: the king is kept as a square, and the default branch would hand back the queens.
template <int W>
Bitboard& TypeBitboard(BoardStateRecord& b, int type) {
  using S = SideOf<W>;
  switch (type) {
    case PAWN: return S::Pawns(b);
    case KNIGHT: return S::Knights(b);
    case BISHOP: return S::Bishops(b);
    case ROOK: return S::Rooks(b);
    default: return S::Queens(b);
  }
}

// Logs a king capture (only an illegal position or a bad stored move makes one).
void ReportKingCapture(const BoardStateRecord& b, int ply, int from, int to, int piece);

// Moves a man of type P for side W from one square to another, with its keys
// unless Keys is false (an unmake puts the saved keys back itself).
template <int W, int P, bool Keys = true>
[[gnu::always_inline]] inline void MoveMan(BoardStateRecord& b, int from, int to) {
  using S = SideOf<W>;
  // One toggle moves a man: it clears the bit on from and sets the one on to. This holds for W's
  // own sets, since no man of W stands on to beforehand.
  const Bitboard both = square_bit[from] | square_bit[to];
  MoveRotated(b, from, to);
  b.board[from] = 0;
  S::Occupancy(b) ^= both;
  if constexpr (Keys) b.hash_key ^= piece_keys[W][P][from] ^ piece_keys[W][P][to];
  b.board[to] = static_cast<int8_t>(S::Code(P));
  if constexpr (P == KING) {
    S::King(b) = static_cast<uint8_t>(to);
  } else {
    TypeBitboard<W>(b, P) ^= both;
    // Codes 5 and 7 contain both bits of 5, and codes 6 and 7 both bits of 6, so a queen passes
    // both tests and a bishop or rook only its own.
    if constexpr ((P & 5) == 5) b.bishops_queens ^= both;
    if constexpr ((P & 6) == 6) b.rooks_queens ^= both;
    if constexpr (Keys && P == PAWN) b.pawn_hash_key ^= piece_keys[W][PAWN][from] ^ piece_keys[W][PAWN][to];
  }
}

// Clears one castling right of side W at ply when it is held.
template <int W>
[[gnu::always_inline]] inline void DropCastleRight(Position& pos, int ply, int bit) {
  // The caller passes ply + 1, so the rights at the earlier ply stay intact for the undo. The key
  // changes only when the bit was held; a second toggle would bring the right back into the key.
  int8_t& rights = SideOf<W>::CastleByte(pos, ply);
  if (rights & bit) {
    rights = static_cast<int8_t>(rights & ~bit);
    pos.hash_key ^= castle_keys[W][bit == 1 ? 0 : 1];
  }
}

// The pawn part of DoMove: en passant, the double step's target, promotion.
// Returns the captured type still to be taken off to (0 after en passant).
template <int W>
[[gnu::always_inline]] inline int DoPawnMove(Position& pos, int ply, int from, int to, int captured,
                                             int promote, bool en_passant) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  BoardStateRecord& b = pos;
  MoveMan<W, PAWN>(b, from, to);
  pos.ply_state[ply + 1].fifty_count = 0;
  // The victim stands one step behind the target: for White e5xd6, to is 43 and the victim is on
  // 35, d5. All its bookkeeping is done here, and the 0 returned keeps DoMoveT from removing a man
  // from the target square as well.
  if (en_passant) {
    const int victim = to - S::forward_step;
    ClearRotated(b, victim);
    E::Pawns(b) &= square_gap[victim];
    E::Occupancy(b) &= square_gap[victim];
    b.hash_key ^= piece_keys[!W][PAWN][victim];
    b.pawn_hash_key ^= piece_keys[!W][PAWN][victim];
    b.board[victim] = 0;
    b.material_evaluation += S::Signed(1000);
    E::PawnCount(b)--;
    b.TotalPieces--;
    return 0;
  }
  if (promote == 0) {
    // The target is recorded, and enters the key, only when an enemy pawn stands beside the
    // arriving pawn. After e2e4 (12 to 28) with a black pawn on d4 or f4 the target is 20, e3;
    // with neither there, it stays 0 and the key is that of a position without en passant.
    if ((to - from == 2 * S::forward_step) && (beside_mask[to] & E::Pawns(b))) {
      const int target = to - S::forward_step;
      pos.ply_state[ply + 1].ep_target_square = static_cast<uint8_t>(target);
      b.hash_key ^= enpassant_keys[target];
    }
    return captured;
  }
  // MoveMan has already put a pawn on the last rank, so its bit, count, value and keys come off
  // again before the new man goes on. A queen changes the material by 9000 - 1000 = 8000 for W.
  S::PawnCount(b)--;
  b.material_evaluation -= S::Signed(1000);
  S::Pawns(b) &= square_gap[to];
  b.hash_key ^= piece_keys[W][PAWN][to];
  b.pawn_hash_key ^= piece_keys[W][PAWN][to];
  TypeBitboard<W>(b, promote) |= square_bit[to];
  if ((promote & 5) == 5) b.bishops_queens |= square_bit[to];
  if ((promote & 6) == 6) b.rooks_queens |= square_bit[to];
  b.hash_key ^= piece_keys[W][promote][to];
  b.board[to] = static_cast<int8_t>(S::Code(promote));
  S::PieceCount(b) = static_cast<int8_t>(S::PieceCount(b) + kWeight[promote]);
  b.material_evaluation += S::Signed(kMaterial[promote]);
  return captured;
}

// Moves the king, gives up whatever castling rights W still had and, when the king went two files,
// brings the rook over. The rights are read at ply and written at ply + 1.
template <int W>
[[gnu::always_inline]] inline void DoKingMove(Position& pos, int ply, int from, int to) {
  using S = SideOf<W>;
  MoveMan<W, KING>(pos, from, to);
  const int8_t rights = S::CastleByte(pos, ply);
  // With no rights left there is no key to change and no castling to finish. A negative value,
  // left by earlier castling, is carried on as it is.
  if (rights <= 0) return;
  if (rights & 2) pos.hash_key ^= castle_keys[W][1];
  if (rights & 1) pos.hash_key ^= castle_keys[W][0];
  if (to - from == 2 || from - to == 2) {
    const int home = 8 * S::home_rank;
    // -4 marks a side that has castled, where 0 only says that the rights are gone. Its bits 1 and
    // 2 are both clear, so a bit test finds no right in it either.
    S::CastleByte(pos, ply + 1) = -4;
    // Short castling takes the rook from the h-file to the f-file, long castling from the a-file
    // to the d-file: for White 7 to 5, or 0 to 3.
    if (to == home + 6) MoveMan<W, ROOK>(pos, home + 7, home + 5);
    else MoveMan<W, ROOK>(pos, home, home + 3);
  } else {
    S::CastleByte(pos, ply + 1) = 0;
  }
}

// Takes the enemy man of type C off to; now_on_to is the type that stands there.
template <int W, int C>
[[gnu::always_inline]] inline void RemoveCaptured(Position& pos, int ply, int to, int now_on_to) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  BoardStateRecord& b = pos;
  // Neither the mailbox nor the rotated boards are touched here: the mover already stands on to,
  // and both must go on showing a man there.
  if constexpr (C == PAWN) {
    E::Pawns(b) &= square_gap[to];
    E::PawnCount(b)--;
    b.pawn_hash_key ^= piece_keys[!W][PAWN][to];
  } else {
    TypeBitboard<!W>(b, C) &= square_gap[to];
    E::PieceCount(b) = static_cast<int8_t>(E::PieceCount(b) - kWeight[C]);
    // The mover and the victim may share a slider union: the move's toggle cleared
    // the bit that the mover now needs there.
    if constexpr ((C & 5) == 5) {
      // A queen taken by a rook shows both cases: the rook's code 6 fails the test with 5, so the
      // bit leaves bishops_queens, but passes the one with 6 below, so it is put back in
      // rooks_queens.
      if ((now_on_to & 5) == 5) b.bishops_queens |= square_bit[to];
      else b.bishops_queens &= square_gap[to];
    }
    if constexpr ((C & 6) == 6) {
      if ((now_on_to & 6) == 6) b.rooks_queens |= square_bit[to];
      else b.rooks_queens &= square_gap[to];
    }
    if constexpr (C == ROOK) {
      // A rook taken on its corner ends that side's right there, even if it never moved. For a
      // black rook the corners are 56, which drops bit 2 (long), and 63, which drops bit 1
      // (short).
      if (E::CastleByte(pos, ply) > 0) {
        const int enemy_home = 8 * E::home_rank;
        if (to == enemy_home) DropCastleRight<!W>(pos, ply + 1, 2);
        else if (to == enemy_home + 7) DropCastleRight<!W>(pos, ply + 1, 1);
      }
    }
  }
  E::Occupancy(b) &= square_gap[to];
  b.hash_key ^= piece_keys[!W][C][to];
  b.material_evaluation += S::Signed(kMaterial[C]);
}

// Plays a move in three stages: save the keys and derive the next state record, move the man with
// whatever its type entails, then remove a victim standing on to. The record at ply is only read,
// which is what lets UndoMoveT get the old rights, target and fifty count back without restoring
// them.
template <int W>
[[gnu::always_inline]] inline void DoMoveT(Position& pos, int ply, Move move) {
  using S = SideOf<W>;
  BoardStateRecord& b = pos;
  // The keys must be saved before anything below toggles them, because the undo copies them back
  // instead of reversing each step.
  pos.key_before_move[ply] = b.hash_key;
  pos.pawn_key_before_move[ply] = b.pawn_hash_key;
  PlyState next = pos.ply_state[ply];
  // A target lasts for one reply, so it leaves the key and the copied record before a double step
  // may set a new one. Square 0 can mean none because a1 is never a target.
  if (next.ep_target_square) {
    b.hash_key ^= enpassant_keys[next.ep_target_square];
    next.ep_target_square = 0;
  }
  // Counted up for every move here; a pawn move or a capture sets it back to 0 further down.
  next.fifty_count++;
  pos.ply_state[ply + 1] = next;

  const int from = From(move);
  const int to = To(move);
  const int piece = Piece(move);
  int captured = Captured(move);
  const int promote = Promote(move);

  switch (piece) {
    case PAWN:
      // An empty target square is what tells en passant from an ordinary pawn capture. The
      // argument is evaluated before the call, so it still sees the board without the pawn on to.
      captured = DoPawnMove<W>(pos, ply, from, to, captured, promote, captured == PAWN && b.board[to] == 0);
      break;
    case KNIGHT: MoveMan<W, KNIGHT>(b, from, to); break;
    case BISHOP: MoveMan<W, BISHOP>(b, from, to); break;
    case ROOK:
      MoveMan<W, ROOK>(b, from, to);
      // Leaving a home corner costs the right on that side. Once the right is gone, another rook
      // leaving the same corner changes nothing, since DropCastleRight tests the bit.
      if (S::CastleByte(pos, ply + 1) > 0) {
        const int home = 8 * S::home_rank;
        if (from == home) DropCastleRight<W>(pos, ply + 1, 2);
        else if (from == home + 7) DropCastleRight<W>(pos, ply + 1, 1);
      }
      break;
    case QUEEN: MoveMan<W, QUEEN>(b, from, to); break;
    case KING: DoKingMove<W>(pos, ply, from, to); break;
    default: break;
  }

  if (!captured) return;
  b.TotalPieces--;
  pos.ply_state[ply + 1].fifty_count = 0;
  // After a promotion the new man, not the pawn, decides whether a shared slider bit stays. If a
  // pawn takes a rook and becomes a queen, the bit in rooks_queens must remain.
  const int now_on_to = promote ? promote : piece;
  switch (captured) {
    case PAWN: RemoveCaptured<W, PAWN>(pos, ply, to, now_on_to); break;
    case KNIGHT: RemoveCaptured<W, KNIGHT>(pos, ply, to, now_on_to); break;
    case BISHOP: RemoveCaptured<W, BISHOP>(pos, ply, to, now_on_to); break;
    case ROOK: RemoveCaptured<W, ROOK>(pos, ply, to, now_on_to); break;
    case QUEEN: RemoveCaptured<W, QUEEN>(pos, ply, to, now_on_to); break;
    case KING: ReportKingCapture(b, ply, from, to, piece); break;
    default: break;
  }
}

// Moves a man back without touching the keys.
template <int W, int P>
[[gnu::always_inline]] inline void UnmoveMan(BoardStateRecord& b, int from, int to) {
  // The squares are swapped, so the man goes from to back to from.
  MoveMan<W, P, false>(b, to, from);
}

// Puts the enemy man of type C back on to.
template <int W, int C>
[[gnu::always_inline]] inline void RestoreCaptured(BoardStateRecord& b, int to) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  // Moving the mover back has cleared this square in the mailbox and the rotated boards, so both
  // must be filled again. For the same reason this may run only after the mover has left.
  SetRotated(b, to);
  b.board[to] = static_cast<int8_t>(E::Code(C));
  E::Occupancy(b) |= square_bit[to];
  TypeBitboard<!W>(b, C) |= square_bit[to];
  if constexpr ((C & 5) == 5) b.bishops_queens |= square_bit[to];
  if constexpr ((C & 6) == 6) b.rooks_queens |= square_bit[to];
  if constexpr (C == PAWN) E::PawnCount(b)++;
  else E::PieceCount(b) = static_cast<int8_t>(E::PieceCount(b) + kWeight[C]);
  b.material_evaluation -= S::Signed(kMaterial[C]);
}

// Takes a move back in the reverse order: a promoted man becomes a pawn again, the mover goes
// home, and the victim returns last. The move must be the one played at ply, since its captured
// and promoted types decide what is put back.
template <int W>
[[gnu::always_inline]] inline void UndoMoveT(Position& pos, int ply, Move move) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  BoardStateRecord& b = pos;
  b.hash_key = pos.key_before_move[ply];
  b.pawn_hash_key = pos.pawn_key_before_move[ply];

  const int from = From(move);
  const int to = To(move);
  const int piece = Piece(move);
  int captured = Captured(move);
  const int promote = Promote(move);

  switch (piece) {
    case PAWN:
      if (promote) {
        // The promoted man leaves; the pawn comes back in its place before moving back.
        TypeBitboard<W>(b, promote) &= square_gap[to];
        // This comes before any victim is restored, so a captured rook, bishop or queen can set
        // its union bit again afterwards.
        if ((promote & 5) == 5) b.bishops_queens &= square_gap[to];
        if ((promote & 6) == 6) b.rooks_queens &= square_gap[to];
        S::PieceCount(b) = static_cast<int8_t>(S::PieceCount(b) - kWeight[promote]);
        b.material_evaluation -= S::Signed(kMaterial[promote]);
        S::Pawns(b) |= square_bit[to];
        S::PawnCount(b)++;
        b.material_evaluation += S::Signed(1000);
      }
      UnmoveMan<W, PAWN>(b, from, to);
      // The target square is empty by now for any pawn move, so DoMove's test cannot be repeated.
      // The recorded target decides instead: an ordinary capture cannot land there, because that
      // square was empty before the move.
      if (captured == PAWN && to == pos.ply_state[ply].ep_target_square) {
        const int victim = to - S::forward_step;
        SetRotated(b, victim);
        E::Pawns(b) |= square_bit[victim];
        E::Occupancy(b) |= square_bit[victim];
        b.board[victim] = static_cast<int8_t>(E::Code(PAWN));
        b.material_evaluation -= S::Signed(1000);
        E::PawnCount(b)++;
        b.TotalPieces++;
        // Leaves before the common part, which would put the pawn on the target square and count
        // it twice.
        return;
      }
      break;
    case KNIGHT: UnmoveMan<W, KNIGHT>(b, from, to); break;
    case BISHOP: UnmoveMan<W, BISHOP>(b, from, to); break;
    case ROOK: UnmoveMan<W, ROOK>(b, from, to); break;
    case QUEEN: UnmoveMan<W, QUEEN>(b, from, to); break;
    case KING:
      UnmoveMan<W, KING>(b, from, to);
      // No other king move spans two squares, so the distance alone shows that a rook has to go
      // back too.
      if (to - from == 2 || from - to == 2) {
        const int home = 8 * S::home_rank;
        if (to == home + 6) UnmoveMan<W, ROOK>(b, home + 7, home + 5);
        else UnmoveMan<W, ROOK>(b, home, home + 3);
      }
      break;
    default: break;
  }
  if (!captured) return;
  b.TotalPieces++;
  switch (captured) {
    case PAWN: RestoreCaptured<W, PAWN>(b, to); break;
    case KNIGHT: RestoreCaptured<W, KNIGHT>(b, to); break;
    case BISHOP: RestoreCaptured<W, BISHOP>(b, to); break;
    case ROOK: RestoreCaptured<W, ROOK>(b, to); break;
    case QUEEN: RestoreCaptured<W, QUEEN>(b, to); break;
    case KING:
      // DoMove left the king where it stood; only the mailbox and rotated boards lost it.
      SetRotated(b, to);
      b.board[to] = static_cast<int8_t>(E::Code(KING));
      ReportKingCapture(b, ply, from, to, piece);
      break;
    default: break;
  }
}

}  // namespace move_making
