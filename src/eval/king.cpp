// King safety, king placement, development, and the thin-material endings.
#include "board/bitscan.h"
#include "board/position.h"
#include "board/tables.h"
#include "eval/evaluate.h"
#include "eval/masks.h"
#include "eval/pawns.h"
#include "eval/square_tables.h"

namespace {

inline int Has(Bitboard set, int square) { return (set & square_bit[square]) != 0; }

// The fianchetto and the enemy pieces lodged in front of a wing, for one king.
// Squares are given for White; Black's are the mirror images (XOR 56). Inline in
// every evaluation, where its squares are constants.
[[gnu::always_inline]] inline int WingAdjustment(const BoardStateRecord& b, Side side, int king,
                                                 int knight_pawn_home, int knight_pawn_up, int bishop_a,
                                                 int bishop_b, int enemy_a, int enemy_b) {
  // XOR 56 swaps the rank and keeps the file: g2 is 14, and 14 ^ 56 is 54, g7.
  const int flip = side ? 0 : 56;
  const Bitboard own_pawns = side ? b.w_pawn : b.b_pawn;
  const Bitboard own_bishops = side ? b.w_bishop : b.b_bishop;
  const Bitboard enemy = side ? (b.b_pawn | b.b_bishop) : (b.w_pawn | b.w_bishop);
  const Bitboard enemy_queens = side ? b.b_queen : b.w_queen;
  int danger = 0;
  if (Has(own_pawns, knight_pawn_home ^ flip)) return 0;
  // Pawn one step up, king next to the square it left, and a bishop on that square or next to it:
  // the bishop covers the hole. This and the lodged-piece test can both hold, for -5 + 10 = 5.
  if (Has(own_pawns, knight_pawn_up ^ flip) && Distance(king, knight_pawn_home ^ flip) == 1 &&
      (Has(own_bishops, bishop_a ^ flip) || Has(own_bishops, bishop_b ^ flip) ||
       Has(own_bishops, knight_pawn_home ^ flip)))
    danger -= 5;
  if ((Has(enemy, enemy_a ^ flip) || Has(enemy, enemy_b ^ flip)) && enemy_queens) danger += 10;
  return danger;
}

// Adds the base for the king's square, the shelter of the wing it stands on and that wing's
// adjustment. The shelters come from the cached pawn structure, which has to be current. Higher
// means more danger.
int KingDanger(const BoardStateRecord& b, const EvalState& es, Side side) {
  const int king = side ? b.white_king : b.black_king;
  const int f = File(king);
  int danger = side ? king_shelter_base_w[king] : king_shelter_base_b[king];
  if (f >= 4) {
    danger += side ? es.pawn_result.white_kingside_shelter : es.pawn_result.black_kingside_shelter;
    danger += WingAdjustment(b, side, king, G2, G3, F1, H1, F3, H3);
  }
  if (f <= 3) {
    danger += side ? es.pawn_result.white_queenside_shelter : es.pawn_result.black_queenside_shelter;
    danger += WingAdjustment(b, side, king, B2, B3, A1, C1, A3, C3);
  }
  // A king on d or e also pays 5 for its own and each neighbouring file without pawns of either
  // colour, 15 at most.
  if (f == 3 || f == 4) {
    const Bitboard pawns = b.w_pawn | b.b_pawn;
    for (int file = f - 1; file <= f + 1; file++)
      if (!(pawns & file_squares[file])) danger += 5;
  }
  return danger;
}

// Rooks shut in by their own king on the first rank, seen for White.
int RookShutIn(int king, Bitboard rooks) {
  switch (king) {
    case F1: return Has(rooks, G1) || Has(rooks, H1) || Has(rooks, H2);
    case G1: return Has(rooks, H1) || Has(rooks, H2);
    case H1: return Has(rooks, H2);
    case C1: return Has(rooks, A1) || Has(rooks, A2) || Has(rooks, B1);
    case B1: return Has(rooks, A1) || Has(rooks, A2);
    case A1: return Has(rooks, A2);
    default: return 0;
  }
}

// The back-rank terms of one king: no flight square and a shut-in rook.
int BackRank(const BoardStateRecord& b, Side side) {
  const int king = side ? b.white_king : b.black_king;
  if (Rank(king) != (side ? 0 : 7)) return 0;
  const Bitboard pawns = side ? b.w_pawn : b.b_pawn;
  // Two squares for a king in the corner, three elsewhere. One gap, or a piece in place of a pawn,
  // is enough to avoid the penalty.
  const Bitboard front = king_targets[king] & rank_squares[side ? 1 : 6];
  int penalty = 0;
  if ((front & pawns) == front) penalty += 50;
  // Mirror Black's men onto White's side to share the shut-in table.
  Bitboard rooks = 0;
  for (Bitboard r = side ? b.w_rook : b.b_rook; r;) {
    const int s = LowestSquare(r);
    r &= square_gap[s];
    rooks |= square_bit[side ? s : s ^ 56];
  }
  // King and rooks are mirrored together; turning one alone would compare squares from opposite
  // ends.
  if (RookShutIn(side ? king : king ^ 56, rooks)) penalty += 300;
  return penalty;
}

// The castling share of the development term for one side, from that side's view
// (a positive value is good for it).
int Castling(const Position& pos, const EvalState& es, Side side, int ply) {
  const BoardStateRecord& b = pos;
  // The status at this ply is judged against the root record, ply_state[1]. A side with no right
  // left at the root, castled or not, gets no term, since the search cannot change that.
  const int root_byte = side ? pos.ply_state[1].white_castle_rights : pos.ply_state[1].black_castle_rights;
  if (root_byte <= 0) return 0;
  const int own_root = root_side == (side ? WHITE : BLACK);
  int c = side ? pos.ply_state[ply].white_castle_rights : pos.ply_state[ply].black_castle_rights;
  // Enemy pieces weigh the shelters: 30 units give m = 30, and a shelter count of 4 becomes -120.
  // The minus sign makes the greater of K and Q the better wing.
  const int m = ((side ? b.black_pieces : b.white_pieces) >> 1) + 15;
  const int K = -((side ? es.pawn_result.white_kingside_shelter : es.pawn_result.black_kingside_shelter) * m);
  const int Q = -((side ? es.pawn_result.white_queenside_shelter : es.pawn_result.black_queenside_shelter) * m);
  int here = 0, other = 0, d = 0;
  if (c == 0) d -= own_root ? 800 : 400;
  if (c < 0) {
    const int f = File(side ? b.white_king : b.black_king);
    // A castled white king on d or e is compared with neither wing; Black's on
    // the a- to e-files counts as queen side.
    if (f >= 5) {
      here = K;
      other = Q;
    } else if (f <= 2 || !side) {
      here = Q;
      other = K;
    }
  }
  // One right has gone since the root: the wing still open is set against the one given up.
  if (root_byte == 3 && (c == 1 || c == 2)) {
    here = c == 1 ? K : Q;
    other = c == 1 ? Q : K;
  }
  // Only a worse wing is charged: here = -240 and other = -90 cost 150 * 3 = 450 for the side the
  // search is for, 300 for its opponent.
  if (other > here) d -= (other - here) * (own_root ? 3 : 2);
  if (c > 0) d -= 150;
  return d;
}

}  // namespace

void KingSafety(const BoardStateRecord& b, const EvalState& es, int* danger_w, int* danger_b) {
  *danger_w = KingDanger(b, es, 1);
  *danger_b = KingDanger(b, es, 0);
}

int KingPlacement(const BoardStateRecord& b) {
  int score = 0;
  if (b.black_pieces < 14) score += king_end_square_w[b.white_king];
  score -= BackRank(b, 1);
  if (b.white_pieces < 14) score -= king_end_square_b[b.black_king];
  score += BackRank(b, 0);
  return score;
}

int DevelopmentScore(const Position& pos, const EvalState& es, int ply) {
  const BoardStateRecord& b = pos;
  const Bitboard all = Occupied(b);
  int d = 0;
  // The centre blocks are judged for the root side alone, castling for both. For White, a blocked
  // c-pawn and a blocked d- or e-pawn add up to -200; on d3 or e3 a man of either colour blocks.
  if (root_side == WHITE) {
    if (!Has(b.w_pawn, E4) && Has(b.w_pawn, D4) && Has(b.w_pawn, C2) && Has(b.w_knight | b.w_bishop, C3))
      d = -50;
    if ((Has(b.w_pawn, D2) && Has(all, D3)) || (Has(b.w_pawn, E2) && Has(all, E3))) d -= 150;
  } else {
    if (!Has(b.w_pawn, E4) && Has(b.w_pawn, D4) && Has(b.b_pawn, C7) && Has(b.b_knight | b.b_bishop, C6))
      d = 50;
    if ((Has(b.b_pawn, D7) && Has(all, D6)) || (Has(b.b_pawn, E7) && Has(all, E6))) d += 150;
  }
  d += Castling(pos, es, 1, ply);
  d -= Castling(pos, es, 0, ply);
  return d;
}

int DrawnMaterialTest(const BoardStateRecord& b) {
  if (b.white_pieces >= 5 || b.black_pieces >= 5) return 0;
  const Bitboard rook_files = file_squares[0] | file_squares[7];

  // Only rook's pawns against a bare king: the king in front of them holds,
  // unless a bishop of the queening square's colour helps.
  if (b.black_pieces == 0 && b.w_pawn && !(b.w_pawn & ~rook_files)) {
    const int a_pawns = (b.w_pawn & file_squares[0]) != 0;
    const int h_pawns = (b.w_pawn & file_squares[7]) != 0;
    int king_test = 0;
    // With at most four units, three is a lone bishop. White's h-pawn queens on h8, a dark square,
    // and the a-pawn on a8, a light one; a bishop of that colour takes the position out of the
    // drawn cases.
    if (b.white_pieces == 3) {
      const int dark = (b.w_bishop & dark_squares) != 0;
      if (dark ? h_pawns : a_pawns) return 0;
      king_test = 1;
    } else if (b.white_pieces == 0) {
      if (a_pawns && h_pawns) return 0;
      king_test = 1;
    } else {
      king_test = !(a_pawns && h_pawns);
    }
    if (king_test) {
      const int p = HighestSquare(b.w_pawn);
      const int df = File(b.black_king) - File(p);
      // The king must be level with or ahead of the foremost pawn and within a file of it: pawn a5
      // and king b7 give ranks 6 >= 4 and df = 1, so the result is 1.
      return Rank(b.black_king) >= Rank(p) && df >= -1 && df <= 1;
    }
  }
  if (b.white_pieces == 0 && b.b_pawn && !(b.b_pawn & ~rook_files)) {
    const int a_pawns = (b.b_pawn & file_squares[0]) != 0;
    const int h_pawns = (b.b_pawn & file_squares[7]) != 0;
    int king_test = 0;
    if (b.black_pieces == 3) {
      const int dark = (b.b_bishop & dark_squares) != 0;
      // Black queens on a1, dark, or h1, light, so the two colours swap.
      if (dark ? a_pawns : h_pawns) return 0;
      king_test = 1;
    } else if (b.black_pieces == 0) {
      if (a_pawns && h_pawns) return 0;
      king_test = 1;
    } else {
      king_test = !(a_pawns && h_pawns);
    }
    if (king_test) {
      const int p = LowestSquare(b.b_pawn);
      const int df = File(b.white_king) - File(p);
      return Rank(b.white_king) <= Rank(p) && df >= -1 && df <= 1;
    }
  }
  // The order matters: with no pawns at all neither side can win below five units, and the later
  // tests would name just one of them.
  if (!b.w_pawn && !b.b_pawn) return 1;
  if (!b.w_pawn) return -1;
  if (!b.b_pawn) return -2;
  return 0;
}

int EvaluatePawnless(const BoardStateRecord& b) {
  int result = 0;
  // Five units with a bishop means bishop and knight; a rook has five too, but no bishop. The
  // table follows the bishop's colour.
  if (b.black_pieces == 0 && b.white_pieces == 5 && b.w_bishop)
    result = (b.w_bishop & dark_squares) ? kbn_dark[b.black_king] : kbn_light[b.black_king];
  if (b.white_pieces == 0 && b.black_pieces == 5 && b.b_bishop)
    result = (b.b_bishop & dark_squares) ? -kbn_dark[b.white_king] : -kbn_light[b.white_king];
  // A zero table entry falls through to mate_drive.
  if (result) return result;
  if (b.black_pieces >= b.white_pieces + 3) return -mate_drive[b.white_king];
  if (b.white_pieces >= b.black_pieces + 3) return mate_drive[b.black_king];
  return 0;
}
