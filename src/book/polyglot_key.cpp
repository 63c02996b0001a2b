#include "book/polyglot_key.h"

#include "book/polyglot_random.h"

namespace {

// Polyglot's kind of a black man, by the engine's code without colour (pawn 1,
// knight 2, king 3, bishop 5, rook 6, queen 7); a white man's kind is one more.
constexpr int kBlackKind[8] = {-1, 0, 2, 10, -1, 4, 6, 8};

// A castling byte holds the rights as bits 1 (king side) and 2 (queen side) while
// it is positive; once castled it is negative and grants none.
bool CanCastle(int8_t rights, int bit) { return rights > 0 && (rights & bit); }

// The en-passant file, when a pawn of side can take the pawn that stepped past
// target; else -1.
int EnPassantFile(const BoardStateRecord& board, int target, Side side) {
  if (target == 0 || Rank(target) != (side ? 5 : 2)) return -1;
  const int pushed = side ? target - 8 : target + 8;
  const int8_t own_pawn = side ? PAWN : -PAWN;
  const int file = File(pushed);
  const bool left = file > 0 && board.board[pushed - 1] == own_pawn;
  const bool right = file < 7 && board.board[pushed + 1] == own_pawn;
  return left || right ? file : -1;
}

}  // namespace

uint64_t PolyglotKey(const BoardStateRecord& board, const PlyState& state, Side side) {
  uint64_t key = 0;
  for (int square = 0; square < 64; square++) {
    const int code = board.board[square];
    if (code == 0) continue;
    const int kind = code > 0 ? kBlackKind[code] + 1 : kBlackKind[-code];
    key ^= kPolyglotRandom[POLYGLOT_PIECE_KEYS + 64 * kind + square];
  }
  if (CanCastle(state.white_castle_rights, 1)) key ^= kPolyglotRandom[POLYGLOT_CASTLE_KEYS + 0];
  if (CanCastle(state.white_castle_rights, 2)) key ^= kPolyglotRandom[POLYGLOT_CASTLE_KEYS + 1];
  if (CanCastle(state.black_castle_rights, 1)) key ^= kPolyglotRandom[POLYGLOT_CASTLE_KEYS + 2];
  if (CanCastle(state.black_castle_rights, 2)) key ^= kPolyglotRandom[POLYGLOT_CASTLE_KEYS + 3];
  const int file = EnPassantFile(board, state.ep_target_square, side);
  if (file >= 0) key ^= kPolyglotRandom[POLYGLOT_EN_PASSANT_KEYS + file];
  if (side == WHITE) key ^= kPolyglotRandom[POLYGLOT_TURN_KEY];
  return key;
}
