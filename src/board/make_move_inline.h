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

inline constexpr int kMaterial[8] = {0, 1000, 3200, 0, 0, 3200, 5000, 9000};
inline constexpr int kWeight[8] = {0, 0, 2, 0, 0, 3, 5, 9};

[[gnu::always_inline]] inline void MoveRotated(int from, int to) {
  BoardStateRecord& b = BoardState;
  b.rotated_occ_l90 = (b.rotated_occ_l90 & square_gap_rl90[from]) | square_bit_rl90[to];
  b.rotated_occ_l45 = (b.rotated_occ_l45 & square_gap_rl45[from]) | square_bit_rl45[to];
  b.rotated_occ_r45 = (b.rotated_occ_r45 & square_gap_rr45[from]) | square_bit_rr45[to];
}

[[gnu::always_inline]] inline void ClearRotated(int square) {
  BoardStateRecord& b = BoardState;
  b.rotated_occ_l90 &= square_gap_rl90[square];
  b.rotated_occ_l45 &= square_gap_rl45[square];
  b.rotated_occ_r45 &= square_gap_rr45[square];
}

[[gnu::always_inline]] inline void SetRotated(int square) {
  BoardStateRecord& b = BoardState;
  b.rotated_occ_l90 |= square_bit_rl90[square];
  b.rotated_occ_l45 |= square_bit_rl45[square];
  b.rotated_occ_r45 |= square_bit_rr45[square];
}

template <int W>
Bitboard& TypeBitboard(int type) {
  using S = SideOf<W>;
  switch (type) {
    case PAWN: return S::Pawns();
    case KNIGHT: return S::Knights();
    case BISHOP: return S::Bishops();
    case ROOK: return S::Rooks();
    default: return S::Queens();
  }
}

// Logs a king capture (only an illegal position or a bad stored move makes one).
void ReportKingCapture(int ply, int from, int to, int piece);

// Moves a man of type P for side W from one square to another, with its keys
// unless Keys is false (an unmake puts the saved keys back itself).
template <int W, int P, bool Keys = true>
[[gnu::always_inline]] inline void MoveMan(int from, int to) {
  using S = SideOf<W>;
  BoardStateRecord& b = BoardState;
  const Bitboard both = square_bit[from] | square_bit[to];
  MoveRotated(from, to);
  b.board[from] = 0;
  S::Occupancy() ^= both;
  if constexpr (Keys) b.hash_key ^= piece_keys[W][P][from] ^ piece_keys[W][P][to];
  b.board[to] = static_cast<int8_t>(S::Code(P));
  if constexpr (P == KING) {
    S::King() = static_cast<uint8_t>(to);
  } else {
    TypeBitboard<W>(P) ^= both;
    if constexpr ((P & 5) == 5) b.bishops_queens ^= both;
    if constexpr ((P & 6) == 6) b.rooks_queens ^= both;
    if constexpr (Keys && P == PAWN) b.pawn_hash_key ^= piece_keys[W][PAWN][from] ^ piece_keys[W][PAWN][to];
  }
}

// Clears one castling right of side W at ply when it is held.
template <int W>
[[gnu::always_inline]] inline void DropCastleRight(int ply, int bit) {
  int8_t& rights = SideOf<W>::CastleByte(ply);
  if (rights & bit) {
    rights = static_cast<int8_t>(rights & ~bit);
    BoardState.hash_key ^= castle_keys[W][bit == 1 ? 0 : 1];
  }
}

// The pawn part of DoMove: en passant, the double step's target, promotion.
// Returns the captured type still to be taken off to (0 after en passant).
template <int W>
[[gnu::always_inline]] inline int DoPawnMove(int ply, int from, int to, int captured, int promote,
                                             bool en_passant) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  BoardStateRecord& b = BoardState;
  MoveMan<W, PAWN>(from, to);
  ply_state[ply + 1].fifty_count = 0;
  if (en_passant) {
    const int victim = to - S::forward_step;
    ClearRotated(victim);
    E::Pawns() &= square_gap[victim];
    E::Occupancy() &= square_gap[victim];
    b.hash_key ^= piece_keys[!W][PAWN][victim];
    b.pawn_hash_key ^= piece_keys[!W][PAWN][victim];
    b.board[victim] = 0;
    b.material_evaluation += S::Signed(1000);
    E::PawnCount()--;
    b.TotalPieces--;
    return 0;
  }
  if (promote == 0) {
    if ((to - from == 2 * S::forward_step) && (beside_mask[to] & E::Pawns())) {
      const int target = to - S::forward_step;
      ply_state[ply + 1].ep_target_square = static_cast<uint8_t>(target);
      b.hash_key ^= enpassant_keys[target];
    }
    return captured;
  }
  S::PawnCount()--;
  b.material_evaluation -= S::Signed(1000);
  S::Pawns() &= square_gap[to];
  b.hash_key ^= piece_keys[W][PAWN][to];
  b.pawn_hash_key ^= piece_keys[W][PAWN][to];
  TypeBitboard<W>(promote) |= square_bit[to];
  if ((promote & 5) == 5) b.bishops_queens |= square_bit[to];
  if ((promote & 6) == 6) b.rooks_queens |= square_bit[to];
  b.hash_key ^= piece_keys[W][promote][to];
  b.board[to] = static_cast<int8_t>(S::Code(promote));
  S::PieceCount() = static_cast<int8_t>(S::PieceCount() + kWeight[promote]);
  b.material_evaluation += S::Signed(kMaterial[promote]);
  return captured;
}

template <int W>
[[gnu::always_inline]] inline void DoKingMove(int ply, int from, int to) {
  using S = SideOf<W>;
  MoveMan<W, KING>(from, to);
  const int8_t rights = S::CastleByte(ply);
  if (rights <= 0) return;
  if (rights & 2) BoardState.hash_key ^= castle_keys[W][1];
  if (rights & 1) BoardState.hash_key ^= castle_keys[W][0];
  if (to - from == 2 || from - to == 2) {
    const int home = 8 * S::home_rank;
    S::CastleByte(ply + 1) = -4;
    if (to == home + 6) MoveMan<W, ROOK>(home + 7, home + 5);
    else MoveMan<W, ROOK>(home, home + 3);
  } else {
    S::CastleByte(ply + 1) = 0;
  }
}

// Takes the enemy man of type C off to; now_on_to is the type that stands there.
template <int W, int C>
[[gnu::always_inline]] inline void RemoveCaptured(int ply, int to, int now_on_to) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  BoardStateRecord& b = BoardState;
  if constexpr (C == PAWN) {
    E::Pawns() &= square_gap[to];
    E::PawnCount()--;
    b.pawn_hash_key ^= piece_keys[!W][PAWN][to];
  } else {
    TypeBitboard<!W>(C) &= square_gap[to];
    E::PieceCount() = static_cast<int8_t>(E::PieceCount() - kWeight[C]);
    // The mover and the victim may share a slider union: the move's toggle cleared
    // the bit that the mover now needs there.
    if constexpr ((C & 5) == 5) {
      if ((now_on_to & 5) == 5) b.bishops_queens |= square_bit[to];
      else b.bishops_queens &= square_gap[to];
    }
    if constexpr ((C & 6) == 6) {
      if ((now_on_to & 6) == 6) b.rooks_queens |= square_bit[to];
      else b.rooks_queens &= square_gap[to];
    }
    if constexpr (C == ROOK) {
      if (E::CastleByte(ply) > 0) {
        const int enemy_home = 8 * E::home_rank;
        if (to == enemy_home) DropCastleRight<!W>(ply + 1, 2);
        else if (to == enemy_home + 7) DropCastleRight<!W>(ply + 1, 1);
      }
    }
  }
  E::Occupancy() &= square_gap[to];
  b.hash_key ^= piece_keys[!W][C][to];
  b.material_evaluation += S::Signed(kMaterial[C]);
}

template <int W>
[[gnu::always_inline]] inline void DoMoveT(int ply, Move move) {
  using S = SideOf<W>;
  BoardStateRecord& b = BoardState;
  key_before_move[ply] = b.hash_key;
  pawn_key_before_move[ply] = b.pawn_hash_key;
  PlyState next = ply_state[ply];
  if (next.ep_target_square) {
    b.hash_key ^= enpassant_keys[next.ep_target_square];
    next.ep_target_square = 0;
  }
  next.fifty_count++;
  ply_state[ply + 1] = next;

  const int from = From(move);
  const int to = To(move);
  const int piece = Piece(move);
  int captured = Captured(move);
  const int promote = Promote(move);

  switch (piece) {
    case PAWN:
      captured = DoPawnMove<W>(ply, from, to, captured, promote, captured == PAWN && b.board[to] == 0);
      break;
    case KNIGHT: MoveMan<W, KNIGHT>(from, to); break;
    case BISHOP: MoveMan<W, BISHOP>(from, to); break;
    case ROOK:
      MoveMan<W, ROOK>(from, to);
      if (S::CastleByte(ply + 1) > 0) {
        const int home = 8 * S::home_rank;
        if (from == home) DropCastleRight<W>(ply + 1, 2);
        else if (from == home + 7) DropCastleRight<W>(ply + 1, 1);
      }
      break;
    case QUEEN: MoveMan<W, QUEEN>(from, to); break;
    case KING: DoKingMove<W>(ply, from, to); break;
    default: break;
  }

  if (!captured) return;
  b.TotalPieces--;
  ply_state[ply + 1].fifty_count = 0;
  const int now_on_to = promote ? promote : piece;
  switch (captured) {
    case PAWN: RemoveCaptured<W, PAWN>(ply, to, now_on_to); break;
    case KNIGHT: RemoveCaptured<W, KNIGHT>(ply, to, now_on_to); break;
    case BISHOP: RemoveCaptured<W, BISHOP>(ply, to, now_on_to); break;
    case ROOK: RemoveCaptured<W, ROOK>(ply, to, now_on_to); break;
    case QUEEN: RemoveCaptured<W, QUEEN>(ply, to, now_on_to); break;
    case KING: ReportKingCapture(ply, from, to, piece); break;
    default: break;
  }
}

// Moves a man back without touching the keys.
template <int W, int P>
[[gnu::always_inline]] inline void UnmoveMan(int from, int to) {
  MoveMan<W, P, false>(to, from);
}

// Puts the enemy man of type C back on to.
template <int W, int C>
[[gnu::always_inline]] inline void RestoreCaptured(int to) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  BoardStateRecord& b = BoardState;
  SetRotated(to);
  b.board[to] = static_cast<int8_t>(E::Code(C));
  E::Occupancy() |= square_bit[to];
  TypeBitboard<!W>(C) |= square_bit[to];
  if constexpr ((C & 5) == 5) b.bishops_queens |= square_bit[to];
  if constexpr ((C & 6) == 6) b.rooks_queens |= square_bit[to];
  if constexpr (C == PAWN) E::PawnCount()++;
  else E::PieceCount() = static_cast<int8_t>(E::PieceCount() + kWeight[C]);
  b.material_evaluation -= S::Signed(kMaterial[C]);
}

template <int W>
[[gnu::always_inline]] inline void UndoMoveT(int ply, Move move) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  BoardStateRecord& b = BoardState;
  b.hash_key = key_before_move[ply];
  b.pawn_hash_key = pawn_key_before_move[ply];

  const int from = From(move);
  const int to = To(move);
  const int piece = Piece(move);
  int captured = Captured(move);
  const int promote = Promote(move);

  switch (piece) {
    case PAWN:
      if (promote) {
        // The promoted man leaves; the pawn comes back in its place before moving back.
        TypeBitboard<W>(promote) &= square_gap[to];
        if ((promote & 5) == 5) b.bishops_queens &= square_gap[to];
        if ((promote & 6) == 6) b.rooks_queens &= square_gap[to];
        S::PieceCount() = static_cast<int8_t>(S::PieceCount() - kWeight[promote]);
        b.material_evaluation -= S::Signed(kMaterial[promote]);
        S::Pawns() |= square_bit[to];
        S::PawnCount()++;
        b.material_evaluation += S::Signed(1000);
      }
      UnmoveMan<W, PAWN>(from, to);
      if (captured == PAWN && to == ply_state[ply].ep_target_square) {
        const int victim = to - S::forward_step;
        SetRotated(victim);
        E::Pawns() |= square_bit[victim];
        E::Occupancy() |= square_bit[victim];
        b.board[victim] = static_cast<int8_t>(E::Code(PAWN));
        b.material_evaluation -= S::Signed(1000);
        E::PawnCount()++;
        b.TotalPieces++;
        return;
      }
      break;
    case KNIGHT: UnmoveMan<W, KNIGHT>(from, to); break;
    case BISHOP: UnmoveMan<W, BISHOP>(from, to); break;
    case ROOK: UnmoveMan<W, ROOK>(from, to); break;
    case QUEEN: UnmoveMan<W, QUEEN>(from, to); break;
    case KING:
      UnmoveMan<W, KING>(from, to);
      if (to - from == 2 || from - to == 2) {
        const int home = 8 * S::home_rank;
        if (to == home + 6) UnmoveMan<W, ROOK>(home + 7, home + 5);
        else UnmoveMan<W, ROOK>(home, home + 3);
      }
      break;
    default: break;
  }
  if (!captured) return;
  b.TotalPieces++;
  switch (captured) {
    case PAWN: RestoreCaptured<W, PAWN>(to); break;
    case KNIGHT: RestoreCaptured<W, KNIGHT>(to); break;
    case BISHOP: RestoreCaptured<W, BISHOP>(to); break;
    case ROOK: RestoreCaptured<W, ROOK>(to); break;
    case QUEEN: RestoreCaptured<W, QUEEN>(to); break;
    case KING:
      // DoMove left the king where it stood; only the mailbox and rotated boards lost it.
      SetRotated(to);
      b.board[to] = static_cast<int8_t>(E::Code(KING));
      ReportKingCapture(ply, from, to, piece);
      break;
    default: break;
  }
}

}  // namespace move_making
