// Slider attacks straight from the plain occupancy by parallel bit extraction
// (BMI2 PEXT), on processors that have it: one look-up per slider type instead
// of one per line through the rotated boards. The build turns it on when the
// machine that builds the engine has the instruction (see CMakeLists.txt); the
// answers are the rotated look-ups' own, which the tests check.
#pragma once

#include "board/types.h"

#if defined(__BMI2__)
#include <immintrin.h>
#define MARLIX_PEXT_ATTACKS 1

// Per square: the occupancy that can block a slider there (the lines without
// their last square) and where its attack sets begin in pext_attacks.
struct PextSquare {
  Bitboard mask;
  const Bitboard* attacks;
};
extern PextSquare pext_rook[64];
extern PextSquare pext_bishop[64];

inline Bitboard PextRookAttacks(int square, Bitboard occupied) {
  const PextSquare& p = pext_rook[square];
  return p.attacks[_pext_u64(occupied, p.mask)];
}
inline Bitboard PextBishopAttacks(int square, Bitboard occupied) {
  const PextSquare& p = pext_bishop[square];
  return p.attacks[_pext_u64(occupied, p.mask)];
}
#endif

// Builds the extraction tables from the ray tables (a no-op without BMI2).
void InitPextAttacks();
