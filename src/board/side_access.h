// Compile-time access to one side's fields of BoardState, so that the generators
// and make/unmake are written once and instantiated for White (1) and Black (0).
#pragma once

#include "board/bitscan.h"
#include "board/position.h"

template <int W>
struct SideOf {
  static Bitboard& Pawns() { return W ? BoardState.w_pawn : BoardState.b_pawn; }
  static Bitboard& Knights() { return W ? BoardState.w_knight : BoardState.b_knight; }
  static Bitboard& Bishops() { return W ? BoardState.w_bishop : BoardState.b_bishop; }
  static Bitboard& Rooks() { return W ? BoardState.w_rook : BoardState.b_rook; }
  static Bitboard& Queens() { return W ? BoardState.w_queen : BoardState.b_queen; }
  static Bitboard& Occupancy() { return W ? BoardState.white_occupied : BoardState.black_occupied; }
  static uint8_t& King() { return W ? BoardState.white_king : BoardState.black_king; }
  static int8_t& PieceCount() { return W ? BoardState.white_pieces : BoardState.black_pieces; }
  static int8_t& PawnCount() { return W ? BoardState.white_pawns : BoardState.black_pawns; }
  static int8_t& CastleByte(int ply) {
    return W ? ply_state[ply].white_castle_rights : ply_state[ply].black_castle_rights;
  }

  // The man's code with this side's sign, and material with this side's sign.
  static constexpr int Code(int type) { return W ? type : -type; }
  static constexpr int Signed(int value) { return W ? value : -value; }

  // Generation scans: White takes the highest square first, Black the lowest.
  static int NextSquare(Bitboard b) { return W ? HighestSquare(b) : LowestSquare(b); }
  // b without NextSquare(b), which the caller found there.
  static Bitboard WithoutNext(Bitboard b, int square) {
    return W ? b & (b - 1) : b ^ (0x8000000000000000ULL >> square);
  }

  // One rank forward (white up, black down), and the two capture shifts.
  static constexpr Bitboard Forward(Bitboard b) { return W ? b >> 8 : b << 8; }
  static constexpr int forward_step = W ? 8 : -8;
  // Capture toward the a-file: White s + 7, Black s - 9; toward the h-file: s + 9, s - 7.
  static constexpr Bitboard CaptureTowardA(Bitboard b) { return W ? b >> 7 : b << 9; }
  static constexpr Bitboard CaptureTowardH(Bitboard b) { return W ? b >> 9 : b << 7; }
  static constexpr int toward_a_step = W ? 7 : -9;
  static constexpr int toward_h_step = W ? 9 : -7;

  static constexpr int third_rank = W ? 2 : 5;
  static constexpr int seventh_rank = W ? 6 : 1;
  static constexpr int last_rank = W ? 7 : 0;
  static constexpr int home_rank = W ? 0 : 7;
};
