// Board geometry shared by the toolkit's generators: rays, knight and king targets.
#pragma once

#include <cstdint>

// Steps as (file, rank) pairs: the four orthogonal directions first, then the diagonals.
inline constexpr int kEPDRayStep[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
inline constexpr int kEPDKnightStep[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                             {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// Per square: the squares along each ray in order, and the knight and king targets.
struct EPDGeometry {
  int8_t ray[64][8][8];
  uint8_t ray_length[64][8];
  int8_t knight[64][8];
  uint8_t knight_count[64];
  int8_t king[64][8];
  uint8_t king_count[64];
  int8_t direction[64][64];  // the ray from the first square that holds the second, -1 for none
  bool knight_hop[64][64];
  bool king_step[64][64];
};

constexpr EPDGeometry EPDBuildGeometry() {
  EPDGeometry g{};
  for (int sq = 0; sq < 64; sq++) {
    const int file = sq & 7, rank = sq >> 3;
    for (int d = 0; d < 8; d++) {
      int f = file + kEPDRayStep[d][0], r = rank + kEPDRayStep[d][1], n = 0;
      while (f >= 0 && f < 8 && r >= 0 && r < 8) {
        g.ray[sq][d][n++] = static_cast<int8_t>(8 * r + f);
        f += kEPDRayStep[d][0];
        r += kEPDRayStep[d][1];
      }
      g.ray_length[sq][d] = static_cast<uint8_t>(n);
      f = file + kEPDRayStep[d][0];
      r = rank + kEPDRayStep[d][1];
      if (f >= 0 && f < 8 && r >= 0 && r < 8) g.king[sq][g.king_count[sq]++] = static_cast<int8_t>(8 * r + f);
      f = file + kEPDKnightStep[d][0];
      r = rank + kEPDKnightStep[d][1];
      if (f >= 0 && f < 8 && r >= 0 && r < 8)
        g.knight[sq][g.knight_count[sq]++] = static_cast<int8_t>(8 * r + f);
    }
    for (int to = 0; to < 64; to++) g.direction[sq][to] = -1;
    for (int d = 0; d < 8; d++) {
      for (int i = 0; i < g.ray_length[sq][d]; i++) g.direction[sq][g.ray[sq][d][i]] = static_cast<int8_t>(d);
    }
    for (int i = 0; i < g.knight_count[sq]; i++) g.knight_hop[sq][g.knight[sq][i]] = true;
    for (int i = 0; i < g.king_count[sq]; i++) g.king_step[sq][g.king[sq][i]] = true;
  }
  return g;
}

inline constexpr EPDGeometry kEPDGeometry = EPDBuildGeometry();
