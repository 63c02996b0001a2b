#include "board/slider_pext.h"

#include "board/bitscan.h"
#include "board/tables.h"

#if defined(MARLIX_PEXT_ATTACKS)

PextSquare pext_rook[64];
PextSquare pext_bishop[64];

namespace {

// 102400 rook and 5248 bishop attack sets: 2 to the number of mask bits per square.
Bitboard pext_attacks[102400 + 5248];

struct Direction {
  const Bitboard* ray;
  bool increasing;  // whether the squares grow along the ray
};

// A ray cut at its first occupied square (that square included).
Bitboard CutRay(const Direction& d, int square, Bitboard occupied) {
  const Bitboard ray = d.ray[square];
  const Bitboard blockers = ray & occupied;
  if (!blockers) return ray;
  const int first = d.increasing ? LowestSquare(blockers) : HighestSquare(blockers);
  return ray & ~d.ray[first];
}

// The ray without the square at its far end, which never blocks anything.
Bitboard InnerRay(const Direction& d, int square) {
  const Bitboard ray = d.ray[square];
  if (!ray) return 0;
  const int last = d.increasing ? HighestSquare(ray) : LowestSquare(ray);
  return ray & ~square_bit[last];
}

Bitboard* Fill(PextSquare* squares, const Direction (&directions)[4], Bitboard* next) {
  for (int square = 0; square < 64; square++) {
    Bitboard mask = 0;
    for (const Direction& d : directions) mask |= InnerRay(d, square);
    squares[square] = {mask, next};
    // Every subset of the mask, by the carry-rippler walk.
    Bitboard subset = 0;
    do {
      Bitboard attacks = 0;
      for (const Direction& d : directions) attacks |= CutRay(d, square, subset);
      next[_pext_u64(subset, mask)] = attacks;
      subset = (subset - mask) & mask;
    } while (subset);
    next += 1ULL << CountSquares(mask);
  }
  return next;
}

}  // namespace

void InitPextAttacks() {
  const Direction rook[4] = {{ray_plus1, true}, {ray_plus8, true}, {ray_minus1, false}, {ray_minus8, false}};
  const Direction bishop[4] = {{ray_plus7, true}, {ray_plus9, true}, {ray_minus7, false}, {ray_minus9, false}};
  Bitboard* next = Fill(pext_rook, rook, pext_attacks);
  Fill(pext_bishop, bishop, next);
}

#else

void InitPextAttacks() {}

#endif
