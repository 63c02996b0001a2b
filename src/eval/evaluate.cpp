/*
 * Adds up the static value of a position in White's view, cheap terms first, and turns it to the
 * side to move at the end. EvaluatePosition drives the stages and passes facts between them
 * through EvalState. The pawn stage has to come before the passer, king and rook terms, which read
 * its passed files, weak files and shelters, and the king stage before the queen term, which reads
 * the danger counts. Between stages the value may leave early, once the recorded swings suggest
 * that the rest will not bring it back inside the window.
 */
#include "eval/evaluate.h"

#include "board/attacks.h"
#include "board/bitscan.h"
#include "board/exchange.h"
#include "board/position.h"
#include "board/tables.h"
#include "eval/masks.h"
#include "eval/pawns.h"
#include "eval/phase.h"
#include "eval/search_services.h"
#include "eval/square_tables.h"

// Signs the draw value: DrawValue() is taken as it stands for this side and negated for its
// opponent.
Side root_side = 1;

namespace {

inline int Has(Bitboard set, int square) { return (set & square_bit[square]) != 0; }
inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Max(int a, int b) { return a > b ? a : b; }
// The squares a bishop attacks: its two diagonals' counts, or one count of the
// whole set where the set comes from one look-up.
inline int BishopMobility(const BoardStateRecord& b, int s) {
#if defined(MARLIX_PEXT_ATTACKS)
  return CountSquares(BishopAttacks(b, s));
#else
  return mobility_rl45[s][DiagonalL45Byte(b, s)] + mobility_rr45[s][DiagonalR45Byte(b, s)];
#endif
}

// Lowest and highest file of a file byte; an empty byte gives 9 and -9.
inline int LowestFile(int files) { return files ? msb_position8[files] : 9; }
// File 0 is the top bit of the byte, so the last file is the lowest set bit: files 1 and 5 make 64
// + 4, and bit value 4 stands for file 5.
inline int HighestFile(int files) { return files ? lsb_position8[files] : -9; }

}  // namespace

// A trapped bishop on a7/h7 (White) or a2/h2 (Black): the pawn stands on the
// square in front of the bishop's escape, or can step there safely.
int TrappedBishopScore(const BoardStateRecord& b) {
  int score = 0;
  if (Has(b.w_bishop, A7) && (Has(b.b_pawn, B6) || (Has(b.b_pawn, B7) && ExchangeScore(b, B7, B6, BLACK) >= 0)))
    score -= 1500;
  if (Has(b.w_bishop, H7) && (Has(b.b_pawn, G6) || (Has(b.b_pawn, G7) && ExchangeScore(b, G7, G6, BLACK) >= 0)))
    score -= 1500;
  if (Has(b.b_bishop, A2) && (Has(b.w_pawn, B3) || (Has(b.w_pawn, B2) && ExchangeScore(b, B2, B3, WHITE) >= 0)))
    score += 1500;
  if (Has(b.b_bishop, H2) && (Has(b.w_pawn, G3) || (Has(b.w_pawn, G2) && ExchangeScore(b, G2, G3, WHITE) >= 0)))
    score += 1500;
  return score;
}

// A knight earns either the outpost bonus or the bonus for closeness to the enemy king, and its
// square value in both cases. An outpost value of 3 with no black pawn in front_adjacent_w gives
// 150, or 200 when a pawn guards the knight.
int KnightScore(const BoardStateRecord& b) {
  int score = 0;
  for (Bitboard set = b.w_knight; set;) {
    const int s = LowestSquare(set);
    set &= square_gap[s];
    const int v = outpost_w[s];
    if (v > 0 && !(b.b_pawn & front_adjacent_w[s])) {
      score += 50 * v;
      if (black_pawn_targets[s] & b.w_pawn) score += 50;
    } else {
      score += 6 * tropism[Distance(s, b.black_king)];
    }
    score += knight_square_w[s];
  }
  for (Bitboard set = b.b_knight; set;) {
    const int s = LowestSquare(set);
    set &= square_gap[s];
    const int v = outpost_b[s];
    if (v > 0 && !(b.w_pawn & front_adjacent_b[s])) {
      score -= 50 * v;
      if (white_pawn_targets[s] & b.b_pawn) score -= 50;
    } else {
      score -= 6 * tropism[Distance(s, b.white_king)];
    }
    score -= knight_square_b[s];
  }
  return score;
}

int BishopScore(const BoardStateRecord& b) {
  int score = 0;
  for (Bitboard set = b.w_bishop; set;) {
    const int s = LowestSquare(set);
    set &= square_gap[s];
    score += 15 * BishopMobility(b, s) + bishop_square_w[s] + 6 * tropism[Distance(s, b.black_king)];
  }
  for (Bitboard set = b.b_bishop; set;) {
    const int s = LowestSquare(set);
    set &= square_gap[s];
    // The subtraction takes in the whole sum on its right, so mobility, square and closeness all
    // count for Black.
    score -= 15 * BishopMobility(b, s) + bishop_square_b[s] + 6 * tropism[Distance(s, b.white_king)];
  }
  if (CountSquares(b.w_bishop) >= 2) score += 100;
  if (CountSquares(b.b_bishop) >= 2) score -= 100;
  return score;
}

int RookScore(const BoardStateRecord& b, const EvalState& es) {
  const Bitboard pawns = b.w_pawn | b.b_pawn;
  int score = 0;
  for (Bitboard set = b.w_rook; set;) {
    const int s = LowestSquare(set);
    set &= square_gap[s];
    const int f = File(s);
    const Bitboard file = file_squares[f];
    // The attack set includes the first man met in each direction, so a rook found in it stands on
    // the file with nothing between.
    const Bitboard on_file = AttacksFile(b, s);
    score += rook_square_w[s];
    if (!(pawns & file) || (!(b.w_pawn & file) && (es.pawn_result.black_weak_files & FileBit(f)))) {
      score += 100;
      if (on_file & b.w_rook) score += 50;
    }
    if (es.pawn_result.white_passed_files & FileBit(f)) {
      const int p = HighestSquare(b.w_pawn & file);
      // The rook is behind its most advanced pawn and no black man stands ahead of it: with the
      // rook on d1 (3) and the pawn on d5 (35), d6 (43) is tested. The test for 56 keeps p + 8 on
      // the board.
      if (s < p && (p >= 56 || !Has(b.black_occupied, p + 8))) score += 50;
      if (on_file & b.w_rook) score -= 25;
    }
    if (es.pawn_result.black_passed_files & FileBit(f)) {
      const int p = LowestSquare(b.b_pawn & file);
      if (p < s) score += 50;
    }
    score += 4 * tropism[Distance(s, b.black_king)];
    // The seventh rank pays only if black pawns stand there or the black king is on the eighth.
    if (Rank(s) == 6 && ((b.b_pawn & rank_squares[6]) || Rank(b.black_king) == 7)) {
      score += 200;
      if (black_pawn_targets[s] & b.w_pawn) score += 300;
      if (b.black_pieces < 14) {
        if (Rank(b.black_king) == 7) score += 200;
        if (es.pawn_result.white_passed_files &&
            !(b.black_occupied & (rank_squares[6] & ~file_squares[0] & ~file_squares[7])))
          score += 300;
      }
      if (AttacksRank(b, s) & (b.w_rook | b.w_queen)) score += 100;
    }
  }
  // Mirror of the white loop: behind a black passer means a higher square, and the second rank
  // takes the seventh's place.
  for (Bitboard set = b.b_rook; set;) {
    const int s = LowestSquare(set);
    set &= square_gap[s];
    const int f = File(s);
    const Bitboard file = file_squares[f];
    const Bitboard on_file = AttacksFile(b, s);
    score -= rook_square_b[s];
    if (!(pawns & file) || (!(b.b_pawn & file) && (es.pawn_result.white_weak_files & FileBit(f)))) {
      score -= 100;
      if (on_file & b.b_rook) score -= 50;
    }
    if (es.pawn_result.black_passed_files & FileBit(f)) {
      const int p = LowestSquare(b.b_pawn & file);
      if (s > p && (p < 8 || !Has(b.white_occupied, p - 8))) score -= 50;
      if (on_file & b.b_rook) score += 25;
    }
    if (es.pawn_result.white_passed_files & FileBit(f)) {
      const int p = HighestSquare(b.w_pawn & file);
      if (s < p) score -= 50;
    }
    score -= 4 * tropism[Distance(s, b.white_king)];
    if (Rank(s) == 1 && ((b.w_pawn & rank_squares[1]) || Rank(b.white_king) == 0)) {
      score -= 200;
      if (white_pawn_targets[s] & b.b_pawn) score -= 300;
      if (b.white_pieces < 14) {
        if (Rank(b.white_king) == 0) score -= 200;
        if (es.pawn_result.black_passed_files &&
            !(b.white_occupied & (rank_squares[1] & ~file_squares[0] & ~file_squares[7])))
          score -= 300;
      }
      if (AttacksRank(b, s) & (b.b_rook | b.b_queen)) score -= 100;
    }
  }
  return score;
}

int QueenScore(const BoardStateRecord& b, const EvalState& es) {
  int score = 0;
  for (Bitboard set = b.w_queen; set;) {
    const int s = LowestSquare(set);
    set &= square_gap[s];
    score += queen_square_w[s];
    // Both counts are zero when the king stage was skipped, so this bonus needs a real difference
    // of 9 or more.
    if (es.king_danger_b > es.king_danger_w + 8) score += 100;
    if (Rank(s) == 6 && ((b.b_pawn & rank_squares[6]) || Rank(b.black_king) == 7) &&
        (AttacksRank(b, s) & b.w_rook))
      score += 200;
    score += 10 * tropism[Distance(s, b.black_king)];
  }
  for (Bitboard set = b.b_queen; set;) {
    const int s = LowestSquare(set);
    set &= square_gap[s];
    score -= queen_square_b[s];
    if (es.king_danger_w > es.king_danger_b + 8) score -= 100;
    if (Rank(s) == 1 && ((b.w_pawn & rank_squares[1]) || Rank(b.white_king) == 0) &&
        (AttacksRank(b, s) & b.b_rook))
      score -= 200;
    score -= 10 * tropism[Distance(s, b.white_king)];
  }
  return score;
}

// The draw value seen from White's side.
static int DrawValueForWhite() { return root_side == WHITE ? DrawValue() : -DrawValue(); }

// Reads the men of the side behind: its pieces lower the term and its pawns raise it, so the side
// ahead gains by trading pieces, not pawns. With 5 pawns and 8 units left the term is (5 - 8 + 20)
// * 50 = 850; after a rook goes, 1100. Below 20 units the bracket stays positive.
int TradeScore(const BoardStateRecord& b) {
  if (b.material_evaluation <= -1000 && b.white_pieces < 20) return -(b.white_pawns - b.white_pieces + 20) * 50;
  if (b.material_evaluation >= 1000 && b.black_pieces < 20) return (b.black_pawns - b.black_pieces + 20) * 50;
  return 0;
}

int OutsidePasserScore(const BoardStateRecord& b, const EvalState& es) {
  const int wpf = es.pawn_result.white_passed_files;
  const int bpf = es.pawn_result.black_passed_files;
  const int WL = LowestFile(wpf), WR = HighestFile(wpf);
  const int BL = LowestFile(bpf), BR = HighestFile(bpf);
  int term = 0;
  // The 9 and -9 of an empty byte let a side with passers pass this test when the other has none.
  // Otherwise a gap of two files is needed: a against c is 0 < 1, but b against c is 1 < 1 and
  // fails.
  if (WL != 9 && (WL < BL - 1 || WR > BR + 1)) {
    if ((WL <= 3 && (es.all_pawns & files_right_2[WL]) && !(b.b_pawn & files_left[WL])) ||
        (WR >= 4 && (es.all_pawns & files_left_2[WR]) && !(b.b_pawn & files_right[WR])))
      term = outside_passer_value[PieceCountIndex(b.black_pieces)];
  }
  // Not an else: each side may have the outermost passer on one wing, and the two values are then
  // set against each other.
  if (BL != 9 && (BL < WL - 1 || BR > WR + 1)) {
    if ((BL <= 3 && (es.all_pawns & files_right_2[BL]) && !(b.w_pawn & files_left[BL])) ||
        (BR >= 4 && (es.all_pawns & files_left_2[BR]) && !(b.w_pawn & files_right[BR])))
      term -= outside_passer_value[PieceCountIndex(b.white_pieces)];
  }
  return term;
}

int EvaluatePosition(const Position& pos, EvalState& es, int ply, Side side, int alpha, int beta) {
  const BoardStateRecord& b = pos;

  int drawn = 0;
  if (b.white_pieces <= 4 && b.black_pieces <= 4) {
    drawn = DrawnMaterialTest(b);
    if (drawn > 0) return side == root_side ? DrawValue() : -DrawValue();
  }
  es.nodes_evals++;

  int score = b.material_evaluation + TradeScore(b);

  if (b.white_pawns + b.black_pawns > 0) {
    if (PawnResultValid(es, b.pawn_hash_key)) score += es.pawn_result.pawn_score;
    else score += EvaluatePawnStructure(b, es);
  } else {
    score += EvaluatePawnless(b);
    // The king terms read the covers too: they must not come from the last structure.
    SetPawnlessResult(es);
  }
  // OutsidePasserScore reads this, so it must be set before the passer stage even when the pawn
  // score came from the cache.
  es.all_pawns = b.w_pawn | b.b_pawn;

  if (es.pawn_result.white_passed_files || es.pawn_result.black_passed_files) {
    score += EvaluatePassers(b, es);
    if ((b.white_pieces == 0 && es.pawn_result.black_passed_files) ||
        (b.black_pieces == 0 && es.pawn_result.white_passed_files))
      score += EvaluatePawnRace(b, es, side);
    score += OutsidePasserScore(b, es);
  }

  score += TrappedBishopScore(b);

  // A drawn code of -1 or -2 may replace the value at the end, which the margins do not cover, so
  // those positions run through. Otherwise, with both margins at 1000, a value of 2500 and beta
  // 400, the 500 left still reaches beta and beta is returned.
  if (drawn == 0) {
    const int s = side ? score : -score;
    if (s - es.max_king_swing - es.max_piece_swing >= beta) return beta;
    if (s + es.max_king_swing + es.max_piece_swing <= alpha) return alpha;
  }

  const int before = score;
  if (phase_opening) score += DevelopmentScore(pos, es, ply);
  es.opposite_bishops = 0;
  if (b.white_pieces > 13 && b.black_pieces > 13) {
    KingSafety(b, es, &es.king_danger_w, &es.king_danger_b);
    // Danger weighs by the enemy's remaining pieces: a count of 10 against 20 units costs 400.
    score -= 2 * es.king_danger_w * b.black_pieces - 2 * es.king_danger_b * b.white_pieces;
  } else {
    // QueenScore would otherwise read the counts of an earlier position.
    es.king_danger_w = 0;
    es.king_danger_b = 0;
    // Three units with a bishop is one bishop and nothing else.
    es.opposite_bishops = b.white_pieces == 3 && b.black_pieces == 3 && b.w_bishop && b.b_bishop &&
                          IsDarkSquare(LowestSquare(b.w_bishop)) != IsDarkSquare(LowestSquare(b.b_bishop));
  }
  // The margins can only grow, and they learn from evaluations that get this far.
  es.max_king_swing = Max(es.max_king_swing, Abs(score - before));

  if (drawn == 0) {
    const int s = side ? score : -score;
    if (s - es.max_piece_swing >= beta) return beta;
    if (s + es.max_piece_swing <= alpha) return alpha;
  }

  const int mid = score;
  score += KingPlacement(b);
  score += KnightScore(b);
  score += BishopScore(b);
  score += RookScore(b, es);
  score += QueenScore(b, es);
  es.max_piece_swing = Max(es.max_piece_swing, Abs(score - mid));

  if (es.opposite_bishops) score >>= 1;
  // A side that cannot win may not keep a value in its favour.
  if ((drawn == -1 && score > 0) || (drawn == -2 && score < 0)) score = DrawValueForWhite();
  return side ? score : -score;
}
