// Compile-time access to one side's fields of a position, so that the generators
// and make/unmake are written once and instantiated for White (1) and Black (0).
#pragma once

#include "board/bitscan.h"
#include "board/position.h"

template <int W>
struct SideOf {
  static Bitboard& Pawns(BoardStateRecord& b) { return W ? b.w_pawn : b.b_pawn; }
  static Bitboard& Knights(BoardStateRecord& b) { return W ? b.w_knight : b.b_knight; }
  static Bitboard& Bishops(BoardStateRecord& b) { return W ? b.w_bishop : b.b_bishop; }
  static Bitboard& Rooks(BoardStateRecord& b) { return W ? b.w_rook : b.b_rook; }
  static Bitboard& Queens(BoardStateRecord& b) { return W ? b.w_queen : b.b_queen; }
  static Bitboard& Occupancy(BoardStateRecord& b) { return W ? b.white_occupied : b.black_occupied; }
  static uint8_t& King(BoardStateRecord& b) { return W ? b.white_king : b.black_king; }
  static int8_t& PieceCount(BoardStateRecord& b) { return W ? b.white_pieces : b.black_pieces; }
  static int8_t& PawnCount(BoardStateRecord& b) { return W ? b.white_pawns : b.black_pawns; }
  static Bitboard Pawns(const BoardStateRecord& b) { return W ? b.w_pawn : b.b_pawn; }
  static Bitboard Knights(const BoardStateRecord& b) { return W ? b.w_knight : b.b_knight; }
  static Bitboard Bishops(const BoardStateRecord& b) { return W ? b.w_bishop : b.b_bishop; }
  static Bitboard Rooks(const BoardStateRecord& b) { return W ? b.w_rook : b.b_rook; }
  static Bitboard Queens(const BoardStateRecord& b) { return W ? b.w_queen : b.b_queen; }
  static Bitboard Occupancy(const BoardStateRecord& b) { return W ? b.white_occupied : b.black_occupied; }
  static int King(const BoardStateRecord& b) { return W ? b.white_king : b.black_king; }
  static int8_t& CastleByte(Position& pos, int ply) {
    return W ? pos.ply_state[ply].white_castle_rights : pos.ply_state[ply].black_castle_rights;
  }
  static int8_t CastleByte(const Position& pos, int ply) {
    return W ? pos.ply_state[ply].white_castle_rights : pos.ply_state[ply].black_castle_rights;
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
