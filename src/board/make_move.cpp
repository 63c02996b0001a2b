#include "board/make_move.h"

#include "board/display.h"
#include "board/random.h"
#include "board/repetition.h"
#include "board/side_access.h"
#include "board/tables.h"
#include "platform/output.h"

namespace {

constexpr int kMaterial[8] = {0, 1000, 3200, 0, 0, 3200, 5000, 9000};
constexpr int kWeight[8] = {0, 0, 2, 0, 0, 3, 5, 9};

inline void MoveRotated(int from, int to) {
  BoardStateRecord& b = BoardState;
  b.rotated_occ_l90 = (b.rotated_occ_l90 & square_gap_rl90[from]) | square_bit_rl90[to];
  b.rotated_occ_l45 = (b.rotated_occ_l45 & square_gap_rl45[from]) | square_bit_rl45[to];
  b.rotated_occ_r45 = (b.rotated_occ_r45 & square_gap_rr45[from]) | square_bit_rr45[to];
}

inline void ClearRotated(int square) {
  BoardStateRecord& b = BoardState;
  b.rotated_occ_l90 &= square_gap_rl90[square];
  b.rotated_occ_l45 &= square_gap_rl45[square];
  b.rotated_occ_r45 &= square_gap_rr45[square];
}

inline void SetRotated(int square) {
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

inline void ToggleSliderUnions(int type, Bitboard squares) {
  if ((type & 5) == 5) BoardState.bishops_queens ^= squares;
  if ((type & 6) == 6) BoardState.rooks_queens ^= squares;
}

void ReportKingCapture(int ply, int from, int to, int piece) {
  LogPrint(1, "captured a king\n");
  LogPrint(1, "piece=%d,from=%d,to=%d,captured=%d\n", piece, from, to, 3);
  LogPrint(1, "ply=%d\n", ply);
  if (log_stream) PrintBoard(log_stream);
}

// Moves a man of type piece for side W from one square to another, with its keys.
template <int W>
inline void MoveMan(int from, int to, int piece) {
  using S = SideOf<W>;
  BoardStateRecord& b = BoardState;
  const Bitboard both = square_bit[from] | square_bit[to];
  MoveRotated(from, to);
  b.board[from] = 0;
  S::Occupancy() ^= both;
  b.hash_key ^= piece_keys[W][piece][from] ^ piece_keys[W][piece][to];
  b.board[to] = static_cast<int8_t>(S::Code(piece));
  if (piece == KING) {
    S::King() = static_cast<uint8_t>(to);
    return;
  }
  TypeBitboard<W>(piece) ^= both;
  ToggleSliderUnions(piece, both);
  if (piece == PAWN) b.pawn_hash_key ^= piece_keys[W][PAWN][from] ^ piece_keys[W][PAWN][to];
}

// Clears one castling right of side W at ply when it is held.
template <int W>
inline void DropCastleRight(int ply, int bit) {
  int8_t& rights = SideOf<W>::CastleByte(ply);
  if (rights & bit) {
    rights = static_cast<int8_t>(rights & ~bit);
    BoardState.hash_key ^= castle_keys[W][bit == 1 ? 0 : 1];
  }
}

template <int W>
void DoMoveT(int ply, Move move) {
  using S = SideOf<W>;
  using E = SideOf<!W>;
  BoardStateRecord& b = BoardState;
  key_before_move[ply] = b.hash_key;
  pawn_key_before_move[ply] = b.pawn_hash_key;
  ply_state[ply + 1] = ply_state[ply];
  if (ply_state[ply].ep_target_square) {
    b.hash_key ^= enpassant_keys[ply_state[ply].ep_target_square];
    ply_state[ply + 1].ep_target_square = 0;
  }
  ply_state[ply + 1].fifty_count++;

  const int from = From(move);
  const int to = To(move);
  const int piece = Piece(move);
  int captured = Captured(move);
  const int promote = Promote(move);
  const int home = 8 * S::home_rank;

  const bool en_passant = piece == PAWN && captured == PAWN && b.board[to] == 0;
  MoveMan<W>(from, to, piece);

  if (piece == PAWN) {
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
      captured = 0;
    } else if (promote == 0) {
      if ((to - from == 2 * S::forward_step) && (beside_mask[to] & E::Pawns())) {
        const int target = to - S::forward_step;
        ply_state[ply + 1].ep_target_square = static_cast<uint8_t>(target);
        b.hash_key ^= enpassant_keys[target];
      }
    } else {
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
    }
  } else if (piece == ROOK) {
    if (S::CastleByte(ply + 1) > 0) {
      if (from == home) DropCastleRight<W>(ply + 1, 2);
      else if (from == home + 7) DropCastleRight<W>(ply + 1, 1);
    }
  } else if (piece == KING) {
    const int8_t rights = S::CastleByte(ply);
    if (rights > 0) {
      if (rights & 2) b.hash_key ^= castle_keys[W][1];
      if (rights & 1) b.hash_key ^= castle_keys[W][0];
      if (to - from == 2 || from - to == 2) {
        S::CastleByte(ply + 1) = -4;
        if (to == home + 6) MoveMan<W>(home + 7, home + 5, ROOK);
        else MoveMan<W>(home, home + 3, ROOK);
      } else {
        S::CastleByte(ply + 1) = 0;
      }
    }
  }

  if (captured) {
    b.TotalPieces--;
    ply_state[ply + 1].fifty_count = 0;
    const int now_on_to = promote ? promote : piece;
    if (captured == KING) {
      ReportKingCapture(ply, from, to, piece);
      return;
    }
    if (captured == PAWN) {
      E::Pawns() &= square_gap[to];
      E::PawnCount()--;
      b.pawn_hash_key ^= piece_keys[!W][PAWN][to];
    } else {
      TypeBitboard<!W>(captured) &= square_gap[to];
      E::PieceCount() = static_cast<int8_t>(E::PieceCount() - kWeight[captured]);
      // Both the mover and the victim may share a slider union: the toggle of the
      // move cleared the bit that the mover now needs there.
      if (captured == BISHOP || captured == QUEEN) {
        if ((now_on_to & 5) == 5) b.bishops_queens |= square_bit[to];
        else b.bishops_queens &= square_gap[to];
      }
      if (captured == ROOK || captured == QUEEN) {
        if ((now_on_to & 6) == 6) b.rooks_queens |= square_bit[to];
        else b.rooks_queens &= square_gap[to];
      }
      if (captured == ROOK && E::CastleByte(ply) > 0) {
        const int enemy_home = 8 * E::home_rank;
        if (to == enemy_home) DropCastleRight<!W>(ply + 1, 2);
        else if (to == enemy_home + 7) DropCastleRight<!W>(ply + 1, 1);
      }
    }
    E::Occupancy() &= square_gap[to];
    b.hash_key ^= piece_keys[!W][captured][to];
    b.material_evaluation += S::Signed(kMaterial[captured]);
  }
}

// Moves a man back without touching the keys.
template <int W>
inline void UnmoveMan(int from, int to, int piece) {
  using S = SideOf<W>;
  BoardStateRecord& b = BoardState;
  const Bitboard both = square_bit[from] | square_bit[to];
  MoveRotated(to, from);
  b.board[to] = 0;
  S::Occupancy() ^= both;
  b.board[from] = static_cast<int8_t>(S::Code(piece));
  if (piece == KING) {
    S::King() = static_cast<uint8_t>(from);
    return;
  }
  TypeBitboard<W>(piece) ^= both;
  ToggleSliderUnions(piece, both);
}

template <int W>
void UndoMoveT(int ply, Move move) {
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
  const int home = 8 * S::home_rank;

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
  UnmoveMan<W>(from, to, piece);

  if (piece == PAWN && captured == PAWN && to == ply_state[ply].ep_target_square) {
    const int victim = to - S::forward_step;
    SetRotated(victim);
    E::Pawns() |= square_bit[victim];
    E::Occupancy() |= square_bit[victim];
    b.board[victim] = static_cast<int8_t>(E::Code(PAWN));
    b.material_evaluation -= S::Signed(1000);
    E::PawnCount()++;
    b.TotalPieces++;
    captured = 0;
  }
  if (piece == KING && (to - from == 2 || from - to == 2)) {
    if (to == home + 6) UnmoveMan<W>(home + 7, home + 5, ROOK);
    else UnmoveMan<W>(home, home + 3, ROOK);
  }
  if (captured) {
    b.TotalPieces++;
    SetRotated(to);
    if (captured == KING) {
      // DoMove left the king where it stood; only the mailbox lost it.
      b.board[to] = static_cast<int8_t>(E::Code(KING));
      ReportKingCapture(ply, from, to, piece);
      return;
    }
    b.board[to] = static_cast<int8_t>(E::Code(captured));
    E::Occupancy() |= square_bit[to];
    TypeBitboard<!W>(captured) |= square_bit[to];
    if ((captured & 5) == 5) b.bishops_queens |= square_bit[to];
    if ((captured & 6) == 6) b.rooks_queens |= square_bit[to];
    if (captured == PAWN) E::PawnCount()++;
    else E::PieceCount() = static_cast<int8_t>(E::PieceCount() + kWeight[captured]);
    b.material_evaluation -= S::Signed(kMaterial[captured]);
  }
}

}  // namespace

void DoMove(int ply, Move move, int wtm) {
  if (wtm) DoMoveT<1>(ply, move);
  else DoMoveT<0>(ply, move);
}

void UndoMove(int ply, Move move, int wtm) {
  if (wtm) UndoMoveT<1>(ply, move);
  else UndoMoveT<0>(ply, move);
}

void PlayGameMove(Move move, int wtm) {
  DoMove(0, move, wtm);
  if (ply_state[1].fifty_count == 0) ClearRepetitionLists();
  if (ply_state[1].white_castle_rights < 0) ply_state[1].white_castle_rights = 0;
  if (ply_state[1].black_castle_rights < 0) ply_state[1].black_castle_rights = 0;
  ply_state[0] = ply_state[1];
  AppendRepetition(!wtm, BoardState.hash_key);
}
