/*
 * Recomputes the redundant parts of a position from its piece sets and its board array, and
 * compares them with the stored values. CountPositionFaults does the comparing: it logs a message
 * for each mismatch, adds it to a count and carries on, so one call reports all it finds. The
 * slider look-ups are tested against attack sets built from rays, a second route that does not use
 * the rotated boards. CheckPosition wraps this for callers that cannot go on with a damaged
 * position: it prints the move and the caller, then ends the program.
 */
#include "board/consistency.h"

#include <cstdio>
#include <cstdlib>

#include "board/attacks.h"
#include "board/bitscan.h"
#include "board/display.h"
#include "board/setup.h"
#include "platform/output.h"

namespace {

// row is the number of the rank's first square (0, 8, up to 56), not a rank index, so row + file
// is a square number.
void DumpRow(Bitboard set, int row) {
  for (int file = 0; file < 8; file++) LogPrint(1, "%s", (set & square_bit[row + file]) ? "X " : "- ");
}

// The recomputed ("good") and stored ("bad") sets side by side, rank 8 first. A
// rotated board is shown the same way: its cells are then rotated bit positions.
void DumpBitboards(Bitboard good, Bitboard bad) {
  LogPrint(1, "          good                     bad\n");
  for (int row = 56; row >= 0; row -= 8) {
    LogPrint(1, "  %2d ", row);
    DumpRow(good, row);
    LogPrint(1, "     %2d ", row);
    DumpRow(bad, row);
    LogPrint(1, "\n");
  }
}

// Slider attacks built square by square along the rays, for comparison with the tables.
Bitboard RayAttacks(const BoardStateRecord& b, int square, const Bitboard* const* rays, int count,
                    const int* steps) {
  // Only the sign of each step is used, to tell which end of the ray is nearest to the slider.
  // Each entry of steps must therefore stand at the same index as its ray table.
  Bitboard attacks = 0;
  const Bitboard occupied = Occupied(b);
  for (int r = 0; r < count; r++) {
    const Bitboard ray = rays[r][square];
    const Bitboard blockers = ray & occupied;
    if (!blockers) {
      // With nothing in the way the slider reaches the edge, so the whole ray counts.
      attacks |= ray;
      continue;
    }
    // The nearest blocker: lowest square for increasing rays, highest for decreasing ones.
    const int blocker = steps[r] > 0 ? LowestSquare(blockers) : HighestSquare(blockers);
    // Taking away the blocker's own ray removes the squares behind it but keeps the blocker,
    // whichever colour it has. For a slider on 0 with a blocker on 3, the +1 ray 1 to 7 loses 4 to
    // 7, which leaves 1, 2 and 3.
    attacks |= ray & ~rays[r][blocker];
  }
  return attacks;
}

Bitboard TrueBishopAttacks(const BoardStateRecord& b, int square) {
  static const Bitboard* const rays[4] = {ray_plus7, ray_plus9, ray_minus7, ray_minus9};
  static const int steps[4] = {7, 9, -7, -9};
  return RayAttacks(b, square, rays, 4, steps);
}

Bitboard TrueRookAttacks(const BoardStateRecord& b, int square) {
  static const Bitboard* const rays[4] = {ray_plus1, ray_plus8, ray_minus1, ray_minus8};
  static const int steps[4] = {1, 8, -1, -8};
  return RayAttacks(b, square, rays, 4, steps);
}

// One piece type of one colour: its squares, the signed code that board[] should hold there
// (negative for black), and the name used in messages.
struct PieceSet {
  Bitboard set;
  int code;
  const char* name;
};

}  // namespace

// Returns the number of mismatches logged, 0 for a consistent position, and changes nothing in
// pos. One wrong field can be counted several times, since later checks read some of the same
// stored fields. ply is used only for the hash keys.
int CountPositionFaults(const Position& pos, int ply) {
  const BoardStateRecord& b = pos;
  int faults = 0;

  // The king has no set of its own, only a square, so its bit is added here from white_king.
  const Bitboard white = b.w_pawn | b.w_knight | b.w_bishop | b.w_rook | b.w_queen | square_bit[b.white_king];
  if (white != b.white_occupied) {
    LogPrint(1, "ERROR white occupied squares is bad!\n");
    DumpBitboards(white, b.white_occupied);
    faults++;
  }
  const Bitboard black = b.b_pawn | b.b_knight | b.b_bishop | b.b_rook | b.b_queen | square_bit[b.black_king];
  if (black != b.black_occupied) {
    LogPrint(1, "ERROR black occupied squares is bad!\n");
    DumpBitboards(black, b.black_occupied);
    faults++;
  }

  // The rotated occupancies are rebuilt from board[], not from the piece sets. If those two
  // disagree, a message here may come from a wrong board[] entry as well as from a rotated board.
  Bitboard l90 = 0, l45 = 0, r45 = 0;
  for (int square = 0; square < 64; square++) {
    if (!b.board[square]) continue;
    l90 |= square_bit_rl90[square];
    l45 |= square_bit_rl45[square];
    r45 |= square_bit_rr45[square];
  }
  if (l90 != b.rotated_occ_l90) {
    LogPrint(1, "ERROR occupied squares (rotated left 90) is bad!\n");
    DumpBitboards(l90, b.rotated_occ_l90);
    faults++;
  }
  if (l45 != b.rotated_occ_l45) {
    LogPrint(1, "ERROR occupied squares (rotated left 45) is bad!\n");
    DumpBitboards(l45, b.rotated_occ_l45);
    faults++;
  }
  if (r45 != b.rotated_occ_r45) {
    LogPrint(1, "ERROR occupied squares (rotated right 45) is bad!\n");
    DumpBitboards(r45, b.rotated_occ_r45);
    faults++;
  }

  // Both colours share this set and the next one, so users of either must mask it with a side's
  // occupancy to get one side's sliders.
  const Bitboard bishops_queens = b.w_bishop | b.w_queen | b.b_bishop | b.b_queen;
  if (bishops_queens != b.bishops_queens) {
    LogPrint(1, "ERROR bishops_queens is bad!\n");
    DumpBitboards(bishops_queens, b.bishops_queens);
    faults++;
  }
  const Bitboard rooks_queens = b.w_rook | b.w_queen | b.b_rook | b.b_queen;
  if (rooks_queens != b.rooks_queens) {
    LogPrint(1, "ERROR rooks_queens is bad!\n");
    DumpBitboards(rooks_queens, b.rooks_queens);
    faults++;
  }

  // clang-format off
  const PieceSet sets[12] = {
      {b.w_pawn, PAWN, "w_pawn"},       {b.w_knight, KNIGHT, "w_knight"},
      {square_bit[b.white_king], KING, "w_king"}, {b.w_bishop, BISHOP, "w_bishop"},
      {b.w_rook, ROOK, "w_rook"},       {b.w_queen, QUEEN, "w_queen"},
      {b.b_queen, -QUEEN, "b_queen"},   {b.b_rook, -ROOK, "b_rook"},
      {b.b_bishop, -BISHOP, "b_bishop"}, {square_bit[b.black_king], -KING, "b_king"},
      {b.b_knight, -KNIGHT, "b_knight"}, {b.b_pawn, -PAWN, "b_pawn"},
  };
  // clang-format on
  Bitboard xor_all = 0, union_all = 0;
  // A square held by two sets cancels out in the XOR but stays in the union, so the two results
  // differ when two sets overlap.
  for (const PieceSet& s : sets) {
    xor_all ^= s.set;
    union_all |= s.set;
  }
  if (xor_all != union_all) {
    LogPrint(1, "ERROR two pieces on same square\n");
    faults++;
  }

  // Indexed by piece code, like the factors below. The king's entry and the unused code 4 stay 0,
  // since neither adds to the material.
  const int count_w[8] = {0, CountSquares(b.w_pawn),   CountSquares(b.w_knight), 0,
                          0, CountSquares(b.w_bishop), CountSquares(b.w_rook),   CountSquares(b.w_queen)};
  const int count_b[8] = {0, CountSquares(b.b_pawn),   CountSquares(b.b_knight), 0,
                          0, CountSquares(b.b_bishop), CountSquares(b.b_rook),   CountSquares(b.b_queen)};
  // White minus black, so a positive value favours white. A white rook against a black knight
  // gives 5000 - 3200 = 1800.
  const int material = 1000 * (count_w[1] - count_b[1]) + 3200 * (count_w[2] - count_b[2]) +
                       3200 * (count_w[5] - count_b[5]) + 5000 * (count_w[6] - count_b[6]) +
                       9000 * (count_w[7] - count_b[7]);
  // A separate scale that leaves out pawns and is kept per side. The usual starting men give 2*2 +
  // 3*2 + 5*2 + 9 = 29.
  const int white_pieces = 2 * count_w[2] + 3 * count_w[5] + 5 * count_w[6] + 9 * count_w[7];
  const int black_pieces = 2 * count_b[2] + 3 * count_b[5] + 5 * count_b[6] + 9 * count_b[7];
  if (material != b.material_evaluation) {
    LogPrint(1, "ERROR  material_evaluation is wrong, good=%d, bad=%d\n", material, b.material_evaluation);
    faults++;
  }
  if (white_pieces != b.white_pieces) {
    LogPrint(1, "ERROR  white_pieces is wrong, good=%d, bad=%d\n", white_pieces, b.white_pieces);
    faults++;
  }
  if (count_w[1] != b.white_pawns) {
    LogPrint(1, "ERROR  white_pawns is wrong, good=%d, bad=%d\n", count_w[1], b.white_pawns);
    faults++;
  }
  if (black_pieces != b.black_pieces) {
    LogPrint(1, "ERROR  black_pieces is wrong, good=%d, bad=%d\n", black_pieces, b.black_pieces);
    faults++;
  }
  if (count_b[1] != b.black_pawns) {
    LogPrint(1, "ERROR  black_pawns is wrong, good=%d, bad=%d\n", count_b[1], b.black_pawns);
    faults++;
  }

  // Every square of each set holds the matching code; sliders attack as the rays say.
  const PieceSet by_code[12] = {sets[0], sets[11], sets[1], sets[10], sets[3], sets[8],
                                sets[4], sets[7],  sets[5], sets[6],  sets[2], sets[9]};
  // by_code pairs the white and black set of each type, with the kings last. This loop goes from
  // sets to board[]; the loop over the squares further down goes the other way, and both are
  // needed to catch a man missing from either side.
  for (const PieceSet& s : by_code) {
    for (Bitboard set = s.set; set;) {
      const int square = LowestSquare(set);
      // Drops the square just taken from the working copy, which is what brings the loop to its
      // end.
      set &= square_gap[square];
      if (b.board[square] != s.code) {
        LogPrint(1, "ERROR!  board[%d]=%d, should be %d\n", square, b.board[square], s.code);
        faults++;
      }
      const int type = s.code < 0 ? -s.code : s.code;
      // The look-ups through the rotated boards, which this check is there to test
      // (where the search takes its sets from the plain occupancy, the rotated
      // boards are read by the line look-ups alone).
      if (type == BISHOP || type == QUEEN) {
        const Bitboard table = type == BISHOP ? BishopAttacksRotated(b, square)
                                              : BishopAttacksRotated(b, square) | RookAttacksRotated(b, square);
        // The rays use the plain occupancy while the look-ups use the rotated ones, so a wrong
        // rotated board can show up here too, as a wrong attack set.
        const Bitboard rays = type == BISHOP ? TrueBishopAttacks(b, square)
                                             : TrueBishopAttacks(b, square) | TrueRookAttacks(b, square);
        if (table != rays) {
          LogPrint(1,
                   type == BISHOP ? "ERROR!  bishop attacks wrong, square=%d\n"
                                  : "ERROR!  queen attacks wrong, square=%d\n",
                   square);
          DumpBitboards(rays, table);
          faults++;
        }
      } else if (type == ROOK) {
        const Bitboard table = RookAttacksRotated(b, square);
        const Bitboard rays = TrueRookAttacks(b, square);
        if (table != rays) {
          LogPrint(1, "ERROR!  Rook attacks wrong, square=%d\n", square);
          DumpBitboards(rays, table);
          faults++;
        }
      }
    }
  }

  for (int square = 0; square < 64; square++) {
    const int code = b.board[square];
    for (const PieceSet& s : sets) {
      // An empty square has code 0, which matches none of the sets, so it passes this test.
      if (code == s.code && !(s.set & square_bit[square])) {
        LogPrint(1, "ERROR!  %s/board[%d] don't agree!\n", s.name, square);
        faults++;
      }
    }
    // Catches a code on a square that no set covers, including a code that belongs to no piece. A
    // white pawn code on a square missing from all sets fails both tests and adds 2 to the count.
    if (!(union_all & square_bit[square]) && code != 0) {
      LogPrint(1, "ERROR!  board[%d]=%d, should be 0\n", square, code);
      faults++;
    }
  }

  // Counted from the stored occupancies, not the recomputed ones, so a wrong white_occupied or
  // black_occupied can cause a second message here.
  const int total = CountSquares(b.white_occupied | b.black_occupied);
  if (total != b.TotalPieces) {
    LogPrint(1, "ERROR!  TotalPieces is wrong, correct=%d  bad=%d\n", total, b.TotalPieces);
    faults++;
  }

  // Both keys are computed afresh for the given ply and compared with the ones stored in the
  // position.
  uint64_t hash_key = 0;
  uint64_t pawn_hash_key = 0;
  ComputeKeys(pos, ply, &hash_key, &pawn_hash_key);
  if (hash_key != b.hash_key) {
    LogPrint(1, "ERROR!  hash_key is bad.\n");
    faults++;
  }
  if (pawn_hash_key != b.pawn_hash_key) {
    LogPrint(1, "ERROR!  pawn_hash_key is bad.\n");
    faults++;
  }
  return faults;
}

// Returns only when the position is consistent; otherwise the process exits with status 1. move,
// caller and nodes serve the report alone and do not affect the check.
void CheckPosition(const Position& pos, int ply, Move move, const char* caller, uint64_t nodes) {
  // The count has already logged its messages at level 1, so the details of each mismatch come
  // before the summary below, which is logged at level 0.
  if (CountPositionFaults(pos, ply) == 0) return;
  LogPrint(0, "current move:\n");
  LogPrint(0, "%s  piece=%d, from=%d, to=%d, captured=%d, promote=%d\n", "move=", Piece(move), From(move),
           To(move), Captured(move), Promote(move));
  PrintBoardFrom(stdout, pos.board);
  LogPrint(0, "called from %s, ply=%d\n", caller, ply);
  LogPrint(0, "node=%llu\n", static_cast<unsigned long long>(nodes));
  std::exit(1);
}
