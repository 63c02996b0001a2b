// Passed pawns beyond what the pawn hash keeps, and pawn races.
#include "board/bitscan.h"
#include "board/position.h"
#include "board/tables.h"
#include "eval/evaluate.h"
#include "eval/masks.h"
#include "eval/pawns.h"
#include "eval/square_tables.h"

namespace {

// Base score of a won race or king and pawn ending; the race branches add 100 times a queening
// count to it.
constexpr int RACE_WIN = 5800;

// The lowest and the highest pawn of a set on file f.
inline int LowestOnFile(Bitboard pawns, int f) { return LowestSquare(pawns & file_squares[f]); }
// Callers take f from a passed-files byte, so the masked set holds a pawn as long as that byte
// describes this position's pawns.
inline int HighestOnFile(Bitboard pawns, int f) { return HighestSquare(pawns & file_squares[f]); }
inline int Inside(Bitboard set, int square) { return (set & square_bit[square]) != 0; }

// King and pawns against a bare king, seen for White: 1 when it is a known win.
// Black's case is handled by the same code on the mirrored squares.
int KingPawnWin(int pawn, int king, int enemy_king, int side_to_move_is_attacker) {
  const int pr = Rank(pawn), pf = File(pawn);
  const int wr = Rank(king), wf = File(king);
  const int br = Rank(enemy_king), bf = File(enemy_king);
  if (wr <= pr) return 0;
  if (pf == 7) return wf == 6 && Distance(king, H8) < Distance(enemy_king, H8);
  if (pf == 0) return wf == 1 && Distance(king, A8) < Distance(enemy_king, A8);
  if (Distance(king, pawn) <= Distance(enemy_king, pawn) && (wr > pr + 1 || wr == 5)) return 1;
  // With the king one rank ahead of the pawn the opposition decides. Pawn e4, king e5 and enemy
  // king e7 give rd 2 and fd 0: a win with the defender to move. With the attacker to move fd
  // drops to -1 and the answer is 0.
  if (wr == pr + 1) {
    int fd = wf > bf ? wf - bf : bf - wf;
    int rd = wr > br ? wr - br : br - wr;
    if (rd < 2) return 1;
    if (side_to_move_is_attacker) {
      if (rd > 2) rd--;
      else fd--;
    }
    if (rd == 2 && (fd == 0 || fd == 2)) return 1;
  }
  return 0;
}

}  // namespace

int EvaluatePassers(const BoardStateRecord& b, const EvalState& es) {
  int score = 0;

  for (int files = es.pawn_result.black_passed_files; files;) {
    const int f = msb_position8[files];
    files &= ~FileBit(f);
    const int p = LowestOnFile(b.b_pawn, f);
    const int r = Rank(p);
    const int defenders = PieceCountIndex(b.white_pieces);
    // The scale has 20 entries, so a larger count earns nothing and is kept from indexing past its
    // end. A black pawn on the second rank facing 4 defenders brings 6 * 80 = 480.
    if (defenders < 20) score -= (7 - r) * passer_advance_scale[defenders];
    if (Distance(b.black_king, p) == 1) score -= passer_king_support[7 - r];
    if (p >= 8 && (b.white_occupied & square_bit[p - 8])) score += passed_base[7 - r] >> 1;
  }
  for (int files = es.pawn_result.black_passed_files; adjacent_pair_8[files];) {
    const int F = adjacent_pair_8[files];
    const int g = LowestOnFile(b.b_pawn, F - 1);
    const int f = LowestOnFile(b.b_pawn, F);
    if (Rank(g) <= 2 && Rank(f) <= 2) {
      score -= 1000;
      // These terms add up: 1000 for the pair, 1000 below 9 white pieces, and 3000 at 5 or fewer
      // unless the white king is inside the squares of both pawns.
      if (b.white_pieces < 9) {
        score -= 1000;
        if (b.white_pieces <= 5 &&
            !(Inside(b_pawn_square_btm[g], b.white_king) && Inside(b_pawn_square_btm[f], b.white_king)))
          score -= 3000;
      }
    }
    files &= ~FileBit(F);
  }

  for (int files = es.pawn_result.white_passed_files; files;) {
    const int f = msb_position8[files];
    files &= ~FileBit(f);
    const int p = HighestOnFile(b.w_pawn, f);
    const int r = Rank(p);
    const int defenders = PieceCountIndex(b.black_pieces);
    if (defenders < 20) score += r * passer_advance_scale[defenders];
    if (Distance(b.white_king, p) == 1) score += passer_king_support[r];
    // A black man right in front of the pawn takes back half its base bonus: 240 for a pawn on a6.
    if (p < 56 && (b.black_occupied & square_bit[p + 8])) score -= passed_base[r] >> 1;
  }
  for (int files = es.pawn_result.white_passed_files; adjacent_pair_8[files];) {
    const int F = adjacent_pair_8[files];
    const int g = HighestOnFile(b.w_pawn, F - 1);
    const int f = HighestOnFile(b.w_pawn, F);
    if (Rank(g) >= 5 && Rank(f) >= 5) {
      score += 1000;
      if (b.black_pieces < 9) {
        score += 1000;
        if (b.black_pieces <= 5 &&
            !(Inside(w_pawn_square_wtm[g], b.black_king) && Inside(w_pawn_square_wtm[f], b.black_king)))
          score += 3000;
      }
    }
    files &= ~FileBit(F);
  }
  return score;
}

int EvaluatePawnRace(const BoardStateRecord& b, const EvalState& es, Side side) {
  const int no_pieces = b.white_pieces == 0 && b.black_pieces == 0;
  if (no_pieces && b.w_pawn && !b.b_pawn) {
    if (KingPawnWin(HighestSquare(b.w_pawn), b.white_king, b.black_king, side)) return RACE_WIN;
  }
  if (no_pieces && b.b_pawn && !b.w_pawn) {
    // The mirror image: Black's lowest pawn seen from Black's side of the board.
    if (KingPawnWin(LowestSquare(b.b_pawn) ^ 56, b.black_king ^ 56, b.white_king ^ 56, !side)) return -RACE_WIN;
  }

  // The fewest moves White (t) and Black (m) need to queen; 8 means no runner was found.
  int t = 8, m = 8;
  int wdef = 0, bdef = 0;
  int white_pawn = 0, black_pawn = 0, white_queen_square = 0, black_queen_square = 0;
  if (b.white_pieces == 0) {
    for (int files = es.pawn_result.black_passed_files; files;) {
      const int f = msb_position8[files];
      files &= ~FileBit(f);
      const int p = LowestOnFile(b.b_pawn, f);
      // A white pawn on p would attack the squares from which black pawns guard p. The flag is set
      // before the king test, so a guarded passer counts even when the king can catch it.
      if (white_pawn_targets[p] & b.b_pawn) bdef = 1;
      const Bitboard square = side ? b_pawn_square_wtm[p] : b_pawn_square_btm[p];
      if (Inside(square, b.white_king)) continue;
      int n = Rank(p);
      // The pawn's own king in its way costs a move to step aside. On a rook file 100 keeps the
      // pawn from ever beating the starting 8.
      if (File(b.black_king) == f && b.black_king < p) n = (f == 0 || f == 7) ? 100 : n + 1;
      if (Rank(p) == 6) n--;
      if (n < m) {
        m = n;
        black_pawn = p;
        black_queen_square = f;
      }
    }
  }
  if (b.black_pieces == 0) {
    for (int files = es.pawn_result.white_passed_files; files;) {
      const int f = msb_position8[files];
      files &= ~FileBit(f);
      const int p = HighestOnFile(b.w_pawn, f);
      if (black_pawn_targets[p] & b.w_pawn) wdef = 1;
      const Bitboard square = side ? w_pawn_square_wtm[p] : w_pawn_square_btm[p];
      if (Inside(square, b.black_king)) continue;
      int n = 7 - Rank(p);
      if (File(b.white_king) == f && b.white_king > p) n = (f == 0 || f == 7) ? 100 : n + 1;
      if (Rank(p) == 1) n--;
      if (n < t) {
        t = n;
        white_pawn = p;
        white_queen_square = 56 + f;
      }
    }
  }

  if (t < 8 && m == 8) return RACE_WIN + 100 * t;
  if (m < 8 && t == 8) return -RACE_WIN - 100 * m;
  if (t < 8 || m < 8) {
    // Both sides have a runner here. Taking one off m when Black moves makes the counts
    // comparable: 3 against 3 stays equal with White to move, so White queens first; with Black to
    // move it becomes t == m + 1, and Black does.
    if (!side) m--;
    if (t < m) return RACE_WIN + 100 * t;
    if (m < t - 1) return -RACE_WIN - 100 * m;
    // Both queen: look at the board with the two pawns on their queening squares.
    const Bitboard occ = (Occupied(b) & square_gap[white_pawn] & square_gap[black_pawn]) |
                         square_bit[white_queen_square] | square_bit[black_queen_square];
    // White queens first and Black replies by queening. White still wins if no man stands between
    // the new queen and the black king, or if the line to Black's queening square is open and the
    // black king is not beside that square.
    if (t == m) {
      if (!(squares_between[b.black_king][white_queen_square] & occ) ||
          (!(squares_between[black_queen_square][white_queen_square] & occ) &&
           Distance(b.black_king, black_queen_square) != 1))
        return RACE_WIN + 100 * t;
    }
    if (t == m + 1) {
      if (!(squares_between[b.white_king][black_queen_square] & occ) ||
          (!(squares_between[white_queen_square][black_queen_square] & occ) &&
           Distance(b.white_king, white_queen_square) != 1))
        return -RACE_WIN - 100 * m;
    }
  }
  // No race was decided, so a guarded passer counts only when the other side has none.
  if (wdef && !bdef) return 300;
  if (bdef && !wdef) return -300;
  return 0;
}
