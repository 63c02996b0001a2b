/*
 * Derives everything a position holds from two inputs, the mailbox and one ply's castling and en
 * passant state. SetBoardState is the centre: it rebuilds keys, piece bitboards, occupancies,
 * rotated boards and counters, so both inputs must be in place before it runs. ComputeKeys derives
 * the same two keys without touching the position, and the two hashing rules must stay identical.
 * The starting-position functions fill the mailbox and root state of the global BoardState, then
 * go through SetBoardState.
 */
#include "board/setup.h"

#include <cstring>

#include "board/bitscan.h"
#include "board/fen.h"
#include "board/game.h"
#include "board/new_position.h"
#include "board/random.h"
#include "board/repetition.h"
#include "board/tables.h"

Position BoardState;
Side side_to_move = 1;
int full_move_number = 1;

char initial_position_text[256];

namespace {

constexpr int8_t kStartingBackRank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};

// Pawns and kings weigh 0 here; pawns have counters of their own. A full starting set gives 2*2 +
// 2*3 + 2*5 + 9 = 29, and nine queens with the other starting pieces give 101, which still fits
// the int8_t counters.
int Weight(int type) {
  switch (type) {
    case KNIGHT: return 2;
    case BISHOP: return 3;
    case ROOK: return 5;
    case QUEEN: return 9;
    default: return 0;
  }
}

int MaterialValue(int type) {
  switch (type) {
    case PAWN: return 1000;
    case KNIGHT: return 3200;
    case BISHOP: return 3200;
    case ROOK: return 5000;
    case QUEEN: return 9000;
    default: return 0;
  }
}

// Kings have no bitboard of their own, so a king's code, like 0, gives nullptr. SetBoardState
// dereferences the result unchecked and therefore passes only the five other types.
Bitboard* PieceBitboard(BoardStateRecord& b, int code) {
  switch (code) {
    case PAWN: return &b.w_pawn;
    case KNIGHT: return &b.w_knight;
    case BISHOP: return &b.w_bishop;
    case ROOK: return &b.w_rook;
    case QUEEN: return &b.w_queen;
    case -PAWN: return &b.b_pawn;
    case -KNIGHT: return &b.b_knight;
    case -BISHOP: return &b.b_bishop;
    case -ROOK: return &b.b_rook;
    case -QUEEN: return &b.b_queen;
    default: return nullptr;
  }
}

}  // namespace

void AppendRepetition(Position& pos, Side side, uint64_t key) {
  int& fill = pos.repetition_fill[side];
  uint64_t* keys = pos.repetition_keys[side];
  // The limit is 100 - 32 = 68 entries, which keeps 32 slots free above the fill pointer for the
  // keys a search writes there. At 68 the list shifts down to 67 and the new key makes it 68
  // again.
  if (fill >= REPETITION_LIST_SIZE - MAXPLY / 2) {
    // Source and destination overlap, so this has to be memmove rather than memcpy.
    std::memmove(&keys[0], &keys[1], (fill - 1) * sizeof(uint64_t));
    fill--;
  }
  keys[fill++] = key;
}

void ComputeKeys(const Position& pos, int ply, uint64_t* hash_key, uint64_t* pawn_hash_key) {
  uint64_t key = 0;
  uint64_t pawn_key = 0;
  for (int square = 0; square < 64; square++) {
    const int code = pos.board[square];
    if (code == 0) continue;
    const int side = code > 0 ? WHITE : BLACK;
    const int type = code > 0 ? code : -code;
    key ^= piece_keys[side][type][square];
    if (type == PAWN) pawn_key ^= piece_keys[side][type][square];
  }
  const PlyState& state = pos.ply_state[ply];
  // Square 0 can mean "none" because a1 is never skipped by a double step.
  if (state.ep_target_square) key ^= enpassant_keys[state.ep_target_square];
  for (int side = 0; side < 2; side++) {
    const int rights = side == WHITE ? state.white_castle_rights : state.black_castle_rights;
    // A castling key goes in when the right is missing, so full rights (3) add nothing. Rights of
    // 1 add only the queen-side key, while 0 and -4 both add the two keys, so having castled and
    // having lost the right hash alike.
    if (rights <= 0 || !(rights & 1)) key ^= castle_keys[side][0];
    if (rights <= 0 || !(rights & 2)) key ^= castle_keys[side][1];
  }
  *hash_key = key;
  *pawn_hash_key = pawn_key;
}

void SetBoardState(Position& pos, int ply) {
  BoardStateRecord& b = pos;
  b.hash_key = 0;
  b.pawn_hash_key = 0;
  b.w_pawn = b.w_knight = b.w_bishop = b.w_rook = b.w_queen = 0;
  b.b_pawn = b.b_knight = b.b_bishop = b.b_rook = b.b_queen = 0;
  constexpr int kTypes[5] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN};
  for (int type : kTypes) {
    for (int square = 0; square < 64; square++) {
      const int code = b.board[square];
      if (code != type && code != -type) continue;
      *PieceBitboard(b, code) |= square_bit[square];
      const int side = code > 0 ? WHITE : BLACK;
      b.hash_key ^= piece_keys[side][type][square];
      if (type == PAWN) b.pawn_hash_key ^= piece_keys[side][type][square];
    }
  }
  // Kings are hashed and located here because the type loop above leaves them out. Each side needs
  // its king on the board, or its king square keeps the previous value.
  for (int square = 0; square < 64; square++) {
    if (b.board[square] == KING) {
      b.white_king = static_cast<uint8_t>(square);
      b.hash_key ^= piece_keys[WHITE][KING][square];
    } else if (b.board[square] == -KING) {
      b.black_king = static_cast<uint8_t>(square);
      b.hash_key ^= piece_keys[BLACK][KING][square];
    }
  }
  const PlyState& state = pos.ply_state[ply];
  if (state.ep_target_square) b.hash_key ^= enpassant_keys[state.ep_target_square];
  for (int side = 0; side < 2; side++) {
    const int rights = side == WHITE ? state.white_castle_rights : state.black_castle_rights;
    if (rights <= 0 || !(rights & 1)) b.hash_key ^= castle_keys[side][0];
    if (rights <= 0 || !(rights & 2)) b.hash_key ^= castle_keys[side][1];
  }

  b.rooks_queens = b.w_rook | b.w_queen | b.b_rook | b.b_queen;
  b.bishops_queens = b.w_bishop | b.w_queen | b.b_bishop | b.b_queen;
  b.white_occupied = b.w_pawn | b.w_knight | b.w_bishop | b.w_rook | b.w_queen;
  b.black_occupied = b.b_pawn | b.b_knight | b.b_bishop | b.b_rook | b.b_queen;
  // The unions above lack the kings, which must be added before TotalPieces is counted from the
  // occupancies.
  for (int square = 0; square < 64; square++) {
    if (b.board[square] == KING) b.white_occupied |= square_bit[square];
    if (b.board[square] == -KING) b.black_occupied |= square_bit[square];
  }

  b.rotated_occ_l90 = b.rotated_occ_l45 = b.rotated_occ_r45 = 0;
  for (int square = 0; square < 64; square++) {
    if (b.board[square] == 0) continue;
    b.rotated_occ_l90 |= square_bit_rl90[square];
    b.rotated_occ_l45 |= square_bit_rl45[square];
    b.rotated_occ_r45 |= square_bit_rr45[square];
  }

  // Counters restart from zero because the loop accumulates; material is White's sum minus
  // Black's, so the starting position gives 0.
  b.material_evaluation = 0;
  b.white_pieces = b.white_pawns = b.black_pieces = b.black_pawns = 0;
  for (int square = 0; square < 64; square++) {
    const int code = b.board[square];
    if (code > 0) {
      b.material_evaluation += MaterialValue(code);
      if (code == PAWN) b.white_pawns++;
      else b.white_pieces = static_cast<int8_t>(b.white_pieces + Weight(code));
    } else if (code < 0) {
      b.material_evaluation -= MaterialValue(-code);
      if (code == -PAWN) b.black_pawns++;
      else b.black_pieces = static_cast<int8_t>(b.black_pieces + Weight(-code));
    }
  }
  b.TotalPieces = static_cast<int8_t>(CountSquares(b.white_occupied | b.black_occupied));
  // Only the root empties the lists; a rebuild at a higher ply keeps the game's earlier keys.
  if (ply == 0) ClearRepetitionLists(pos);
}

// Leaves side_to_move alone, so a caller that needs White to move sets that itself.
void StandardStartingBoard() {
  std::memset(BoardState.board, 0, sizeof BoardState.board);
  for (int file = 0; file < 8; file++) {
    BoardState.board[file] = kStartingBackRank[file];
    BoardState.board[8 + file] = PAWN;
    BoardState.board[48 + file] = -PAWN;
    BoardState.board[56 + file] = static_cast<int8_t>(-kStartingBackRank[file]);
  }
  // Must precede SetBoardState, which hashes this state: no en passant square, both castling bits
  // (1 + 2 = 3) for each side, fifty-move count 0.
  ply_state[0] = PlyState{0, 3, 3, 0};
  SetBoardState(BoardState, 0);
}

void StandardStartingPosition() {
  StandardStartingBoard();
  ResetEvaluationState(1);
}

void InitialPosition() {
  if (initial_position_text[0]) {
    LoadFenText(initial_position_text, 1);
    return;
  }
  StandardStartingPosition();
}
