/*
 * Fills the lookup tables for bit scans, square masks, rotated board numberings, piece attacks,
 * rays and lines between squares, then sets up the initial position. Square 0 (a1) is the highest
 * bit of a bitboard and square 63 (h8) the lowest, and the scans and slider indexes follow from
 * that. StartupTables runs the builders in dependency order: rotation maps, then masks made from
 * them, then targets and rays made from masks, then lines and slider attacks. The tables are plain
 * globals that hold zeros until it has run.
 */
#include "board/tables.h"

#include "board/bitscan.h"
#include "board/random.h"
#include "board/setup.h"
#include "board/slider_pext.h"

uint8_t msb_position16[65536];
uint8_t lsb_position16[65536];
uint8_t msb_position8[256];
uint8_t lsb_position8[256];
uint8_t adjacent_pair_8[256];

Bitboard square_bit[65];
Bitboard square_gap[65];
Bitboard square_bit_rl90[65];
Bitboard square_bit_rl45[65];
Bitboard square_bit_rr45[65];
Bitboard square_gap_rl90[65];
Bitboard square_gap_rl45[65];
Bitboard square_gap_rr45[65];

uint8_t rotate_l90[64];
uint8_t rotate_l45[64];
uint8_t rotate_r45[64];
uint8_t inverse_l90[64];
uint8_t inverse_l45[64];
uint8_t inverse_r45[64];
// The three diag_ tables are indexed by the rotated index of a square, while shift_l45 and
// shift_r45 are indexed by the square itself.
uint8_t diag_length[64];
uint8_t diag_start[64];
uint8_t diag_bit[64];
uint8_t shift_l45[64];
uint8_t shift_r45[64];

Bitboard attacks_rank[64][256];
Bitboard attacks_file[64][256];
Bitboard attacks_rl45[64][256];
Bitboard attacks_rr45[64][256];
int32_t mobility_rank[64][256];
int32_t mobility_file[64][256];
int32_t mobility_rl45[64][256];
int32_t mobility_rr45[64][256];

Bitboard knight_targets[64];
Bitboard king_targets[64];
Bitboard white_pawn_targets[64];
Bitboard black_pawn_targets[64];

Bitboard ray_plus1[64];
Bitboard ray_plus7[64];
Bitboard ray_plus8[64];
Bitboard ray_plus9[64];
Bitboard ray_minus1[64];
Bitboard ray_minus7[64];
Bitboard ray_minus8[64];
Bitboard ray_minus9[64];
Bitboard bishop_empty[64];
Bitboard rook_empty[64];

int8_t line_direction[64][64];
Bitboard squares_between[64][64];
Bitboard squares_beyond[64][64];

Bitboard rank_squares[8];
Bitboard file_squares[8];
Bitboard not_file_a;
Bitboard not_file_h;
Bitboard beside_mask[64];

namespace {

int Abs(int x) { return x < 0 ? -x : x; }

// Scan tables over values of the given width: 'width - 1 - index' of the highest
// and of the lowest set bit, and width itself for 0.
void InitScanTable(uint8_t* highest, uint8_t* lowest, int width) {
  // The loops below look for a set bit and would never stop at 0, so 0 is handled here. For width
  // 8, v = 6 (bits 1 and 2) gives highest 5 and lowest 6.
  highest[0] = lowest[0] = static_cast<uint8_t>(width);
  for (int v = 1; v < (1 << width); v++) {
    int high = width - 1;
    while (!(v & (1 << high))) high--;
    int low = 0;
    while (!(v & (1 << low))) low++;
    highest[v] = static_cast<uint8_t>(width - 1 - high);
    lowest[v] = static_cast<uint8_t>(width - 1 - low);
  }
}

void InitBitScanTables() {
  InitScanTable(msb_position16, lsb_position16, 16);
  InitScanTable(msb_position8, lsb_position8, 8);
  for (int v = 0; v < 256; v++) {
    // Holds 7 minus the lower bit of the lowest pair of neighbouring set bits. Bits 1, 2, 4 and 5
    // give 6; since a real pair gives 1 to 7, 0 is free to mean that there is none.
    adjacent_pair_8[v] = 0;
    for (int bit = 0; bit < 7; bit++) {
      if ((v & (1 << bit)) && (v & (1 << (bit + 1)))) {
        adjacent_pair_8[v] = static_cast<uint8_t>(7 - bit);
        break;
      }
    }
  }
}

// Diagonal numbering: every diagonal of the family is listed in turn, its squares
// by increasing file, and the indexes are counted on from 0.
void InitRotationMaps() {
  for (int square = 0; square < 64; square++) {
    // Each file becomes one byte: a1 goes to index 7 and a8 to index 0. As index i is bit 63 - i,
    // rank r ends up as bit r of its file's byte.
    rotate_l90[square] = static_cast<uint8_t>(8 * File(square) + (7 - Rank(square)));
  }
  int index = 0;
  for (int sum = 0; sum <= 14; sum++) {  // a8-h1 diagonals: file + rank constant
    for (int file = 0; file < 8; file++) {
      const int rank = sum - file;
      if (rank >= 0 && rank < 8) rotate_l45[MakeSquare(rank, file)] = static_cast<uint8_t>(index++);
    }
  }
  index = 0;
  for (int diff = 7; diff >= -7; diff--) {  // a1-h8 diagonals: file - rank constant
    for (int file = 0; file < 8; file++) {
      const int rank = file - diff;
      if (rank >= 0 && rank < 8) rotate_r45[MakeSquare(rank, file)] = static_cast<uint8_t>(index++);
    }
  }
  for (int square = 0; square < 64; square++) {
    inverse_l90[rotate_l90[square]] = static_cast<uint8_t>(square);
    inverse_l45[rotate_l45[square]] = static_cast<uint8_t>(square);
    inverse_r45[rotate_r45[square]] = static_cast<uint8_t>(square);
  }
  // Both 45-degree layouts list diagonals of lengths 1, 2, ..., 8, ..., 2, 1.
  index = 0;
  for (int diagonal = 0; diagonal < 15; diagonal++) {
    const int length = diagonal < 8 ? diagonal + 1 : 15 - diagonal;
    const int start = index;
    for (int i = 0; i < length; i++, index++) {
      diag_length[index] = static_cast<uint8_t>(length);
      diag_start[index] = static_cast<uint8_t>(start);
      // The first square of a diagonal takes the highest bit and the last takes bit 0. Index 4
      // lies on the diagonal that starts at 3 with length 3, so its bit is 3 - 1 - 1 = 1.
      diag_bit[index] = static_cast<uint8_t>(length - 1 - (index - start));
    }
  }
  for (int square = 0; square < 64; square++) {
    const int l45 = rotate_l45[square];
    const int r45 = rotate_r45[square];
    // Shifting a rotated occupancy right by this amount brings the diagonal's last square to bit
    // 0. With start 3 and length 3 the diagonal fills bits 60 to 58, so the shift is 64 - 3 - 3 =
    // 58.
    shift_l45[square] = static_cast<uint8_t>(64 - diag_start[l45] - diag_length[l45]);
    shift_r45[square] = static_cast<uint8_t>(64 - diag_start[r45] - diag_length[r45]);
  }
}

void InitSquareMasks() {
  for (int square = 0; square < 64; square++) {
    square_bit[square] = 1ULL << (63 - square);
    square_bit_rl90[square] = 1ULL << (63 - rotate_l90[square]);
    square_bit_rl45[square] = 1ULL << (63 - rotate_l45[square]);
    square_bit_rr45[square] = 1ULL << (63 - rotate_r45[square]);
    square_gap[square] = ~square_bit[square];
    square_gap_rl90[square] = ~square_bit_rl90[square];
    square_gap_rl45[square] = ~square_bit_rl45[square];
    square_gap_rr45[square] = ~square_bit_rr45[square];
  }
  // Entry 64 serves the "no square" index that LowestSquareByTable returns for an empty board.
  // Both the bit and the gap are 0 there, so the gap is not the complement of the bit as it is
  // elsewhere.
  square_bit[64] = square_gap[64] = 0;
  square_bit_rl90[64] = square_gap_rl90[64] = 0;
  square_bit_rl45[64] = square_gap_rl45[64] = 0;
  square_bit_rr45[64] = square_gap_rr45[64] = 0;
  for (int i = 0; i < 8; i++) {
    rank_squares[i] = 0;
    file_squares[i] = 0;
  }
  for (int square = 0; square < 64; square++) {
    rank_squares[Rank(square)] |= square_bit[square];
    file_squares[File(square)] |= square_bit[square];
  }
}

// Squares reached by repeated steps of (rank_step, file_step) from square.
Bitboard Ray(int square, int rank_step, int file_step) {
  // The starting square is left out and the edge square is included; a start on the edge facing
  // outward gives an empty ray.
  Bitboard ray = 0;
  int rank = Rank(square) + rank_step;
  int file = File(square) + file_step;
  while (rank >= 0 && rank < 8 && file >= 0 && file < 8) {
    ray |= square_bit[MakeSquare(rank, file)];
    rank += rank_step;
    file += file_step;
  }
  return ray;
}

void InitPieceTargets() {
  constexpr int kKnightSteps[8] = {-17, -15, -10, -6, 6, 10, 15, 17};
  for (int square = 0; square < 64; square++) {
    Bitboard knights = 0;
    for (int step : kKnightSteps) {
      const int target = square + step;
      if (target < 0 || target > 63) continue;
      // Steps that run over the side edge land on the wrong file and are dropped here: from h1
      // (7), +10 gives 17, which is b3, six files away. A true knight step changes file and rank
      // by at most 2.
      if (Abs(Rank(target) - Rank(square)) < 3 && Abs(File(target) - File(square)) < 3) {
        knights |= square_bit[target];
      }
    }
    knight_targets[square] = knights;

    Bitboard kings = 0;
    for (int target = 0; target < 64; target++) {
      const int dr = Abs(Rank(target) - Rank(square));
      const int df = Abs(File(target) - File(square));
      if (target != square && dr <= 1 && df <= 1) kings |= square_bit[target];
    }
    king_targets[square] = kings;

    // Capture squares only, without pushes, and filled for every square, the first and last ranks
    // included. The black set of a square is also the set of squares from which a white pawn
    // attacks it, and the other way round.
    Bitboard white_pawns = 0;
    Bitboard black_pawns = 0;
    for (int target = 0; target < 64; target++) {
      if (Abs(File(target) - File(square)) != 1) continue;
      if (Rank(target) == Rank(square) + 1 && (target == square + 7 || target == square + 9)) {
        white_pawns |= square_bit[target];
      }
      if (Rank(target) == Rank(square) - 1 && (target == square - 7 || target == square - 9)) {
        black_pawns |= square_bit[target];
      }
    }
    white_pawn_targets[square] = white_pawns;
    black_pawn_targets[square] = black_pawns;
  }
}

void InitRays() {
  for (int square = 0; square < 64; square++) {
    // The number in each name is what one step adds to the square, so plus7 goes up a rank and
    // toward the a-file, and minus7 down a rank and toward the h-file.
    ray_plus1[square] = Ray(square, 0, 1);
    ray_plus7[square] = Ray(square, 1, -1);
    ray_plus8[square] = Ray(square, 1, 0);
    ray_plus9[square] = Ray(square, 1, 1);
    ray_minus1[square] = Ray(square, 0, -1);
    ray_minus7[square] = Ray(square, -1, 1);
    ray_minus8[square] = Ray(square, -1, 0);
    ray_minus9[square] = Ray(square, -1, -1);
    bishop_empty[square] = ray_plus7[square] | ray_plus9[square] | ray_minus7[square] | ray_minus9[square];
    rook_empty[square] = ray_plus1[square] | ray_plus8[square] | ray_minus1[square] | ray_minus8[square];
  }
}

void InitLines() {
  struct Direction {
    int step;
    Bitboard* rays;
  };
  const Direction directions[8] = {
      {1, ray_plus1},   {7, ray_plus7},   {8, ray_plus8},   {9, ray_plus9},
      {-1, ray_minus1}, {-7, ray_minus7}, {-8, ray_minus8}, {-9, ray_minus9},
  };
  for (int a = 0; a < 64; a++) {
    for (int b = 0; b < 64; b++) {
      // These values stay for pairs that share no line, and for a square with itself. All ones in
      // squares_between makes such a pair look blocked on any board with men, whereas aligned
      // neighbours get 0 and look open.
      line_direction[a][b] = 0;
      squares_between[a][b] = ~0ULL;
      squares_beyond[a][b] = 0;
      for (const Direction& d : directions) {
        if (d.rays[a] & square_bit[b]) {
          line_direction[a][b] = static_cast<int8_t>(d.step);
          // For a1 and d1 the ray b1-h1 loses e1-h1, the ray from d1, and then d1 itself, leaving
          // b1 and c1; e1-h1 is what lies beyond. At most one of the eight rays contains b, so
          // nothing is overwritten twice.
          squares_between[a][b] = d.rays[a] & ~d.rays[b] & ~square_bit[b];
          squares_beyond[a][b] = d.rays[b];
        }
      }
    }
  }
}

// For each square and each 8-bit state of a line through it, stores the squares a slider reaches
// and their number. The first occupied square each way counts as reached whatever its colour, so a
// user must remove its own men. Needs the rotation maps, the diagonal tables and square_bit.
void InitSliderTables() {
  for (int square = 0; square < 64; square++) {
    const int rank = Rank(square);
    const int file = File(square);
    for (int occupancy = 0; occupancy < 256; occupancy++) {
      // Rank: file f is bit 7 - f.
      int bits = LineAttacks(7 - file, occupancy, 8);
      Bitboard attacks = 0;
      for (int b = 0; b < 8; b++) {
        if (bits & (1 << b)) attacks |= square_bit[MakeSquare(rank, 7 - b)];
      }
      attacks_rank[square][occupancy] = attacks;
      mobility_rank[square][occupancy] = CountSquares(attacks);
    }
    for (int occupancy = 0; occupancy < 256; occupancy++) {
      // File: rank r is bit r.
      int bits = LineAttacks(rank, occupancy, 8);
      Bitboard attacks = 0;
      for (int b = 0; b < 8; b++) {
        if (bits & (1 << b)) attacks |= square_bit[MakeSquare(b, file)];
      }
      attacks_file[square][occupancy] = attacks;
      mobility_file[square][occupancy] = CountSquares(attacks);
    }
  }
  struct Diagonals {
    const uint8_t* rotate;
    const uint8_t* inverse;
    Bitboard (*attacks)[256];
    int32_t (*mobility)[256];
  };
  const Diagonals families[2] = {
      {rotate_l45, inverse_l45, attacks_rl45, mobility_rl45},
      {rotate_r45, inverse_r45, attacks_rr45, mobility_rr45},
  };
  for (const Diagonals& family : families) {
    for (int square = 0; square < 64; square++) {
      const int index = family.rotate[square];
      const int length = diag_length[index];
      const int start = diag_start[index];
      for (int occupancy = 0; occupancy < 256; occupancy++) {
        const int bits = LineAttacks(diag_bit[index], occupancy, length);
        Bitboard attacks = 0;
        for (int b = 0; b < length; b++) {
          // Undoes diag_bit: bit b goes back to its rotated index, then through the inverse map to
          // the real square. With start 3 and length 3, bit 1 is index 4 again.
          if (bits & (1 << b)) attacks |= square_bit[family.inverse[start + (length - 1 - b)]];
        }
        family.attacks[square][occupancy] = attacks;
        family.mobility[square][occupancy] = CountSquares(attacks);
      }
    }
  }
}

void InitFileMasksAndBeside() {
  not_file_a = ~file_squares[0];
  not_file_h = ~file_squares[7];
  for (int square = 0; square < 64; square++) {
    beside_mask[square] = 0;
    // Only the fourth and fifth ranks, where double pawn steps land, get neighbours. The file
    // tests stop a wrap round the edge: a4 (24) keeps b4 alone, as 23 would be h3.
    if (square < 24 || square > 39) continue;
    if (File(square) > 0) beside_mask[square] |= square_bit[square - 1];
    if (File(square) < 7) beside_mask[square] |= square_bit[square + 1];
  }
}

}  // namespace

// Walks from position up and then down, adding squares until an occupied one has been added;
// position itself is never in the result. Position 2 with bits 0 and 4 occupied gives bits 0, 1, 3
// and 4, which is 27.
int LineAttacks(int position, int occupancy, int length) {
  int result = 0;
  for (int bit = position + 1; bit < 8; bit++) {
    result |= 1 << bit;
    if (occupancy & (1 << bit)) break;
  }
  for (int bit = position - 1; bit >= 0; bit--) {
    result |= 1 << bit;
    if (occupancy & (1 << bit)) break;
  }
  // On a short diagonal the higher occupancy bits belong to other diagonals. The upward walk may
  // run into them, and this mask cuts them off, so the occupancy byte needs no masking beforehand.
  return result & ((1 << length) - 1);
}

// The order matters: masks read the rotation maps, rays read the masks, and lines and the PEXT
// tables read the rays. InitialPosition comes last because building the position record uses the
// masks and the Zobrist keys.
void StartupTables() {
  InitBitScanTables();
  InitRotationMaps();
  InitSquareMasks();
  InitZobristKeys();
  InitPieceTargets();
  InitRays();
  InitLines();
  InitSliderTables();
  InitPextAttacks();
  InitFileMasksAndBeside();
  InitialPosition();
}

int LowestSquareByTable(Bitboard b) {
  // The lowest square is the highest set bit, so the top 16 bits are tried first. Square 20 is bit
  // 43, found as bit 11 of the second group: 15 - 11 + 16 = 20. An empty board falls through to 16
  // + 48 = 64.
  if (b >> 48) return msb_position16[b >> 48];
  if ((b >> 32) & 65535) return msb_position16[(b >> 32) & 65535] + 16;
  if ((b >> 16) & 65535) return msb_position16[(b >> 16) & 65535] + 32;
  return msb_position16[b & 65535] + 48;
}

int HighestSquareByTable(Bitboard b) {
  // Without this test an empty board would reach the last line and return 16, a real square.
  if (!b) return NO_SQUARE;
  if (b & 65535) return lsb_position16[b & 65535] + 48;
  if ((b >> 16) & 65535) return lsb_position16[(b >> 16) & 65535] + 32;
  if ((b >> 32) & 65535) return lsb_position16[(b >> 32) & 65535] + 16;
  return lsb_position16[b >> 48];
}

int CountSquaresByLoop(Bitboard b) {
  int count = 0;
  while (b) {
    // Clears the lowest set bit, so the loop runs once per occupied square and not at all for an
    // empty board.
    b &= b - 1;
    count++;
  }
  return count;
}
