/*
 * Produces a fixed stream of pseudo-random numbers from a built-in seed table and fills the
 * Zobrist tables from it. The generator state is shared by both draw functions and seeds itself on
 * first use, so a key depends on how many draws came before it. InitZobristKeys therefore gives
 * the same keys in every run only if nothing draws earlier and its own order stays as it is.
 */
#include "board/random.h"

uint64_t piece_keys[2][8][64];
uint64_t castle_keys[2][2];
uint64_t enpassant_keys[65];
uint64_t side_keys[2];

namespace {

constexpr uint32_t random_seed_table[55] = {
    1410651636u, 3012776752u, 3497475623u, 2892145026u, 1571949714u, 3253082284u, 3489895018u, 387949491u,
    2597396737u, 1981903553u, 3160251843u, 129444464u,  1851443344u, 4156445905u, 224604922u,  1455067070u,
    3953493484u, 1460937157u, 2528362617u, 317430674u,  3229354360u, 117491133u,  832845075u,  1961600170u,
    1321557429u, 747750121u,  545747446u,  810476036u,  503334515u,  4088144633u, 2824216555u, 3738252341u,
    3493754131u, 3672533954u, 29494241u,   1180928407u, 4213624418u, 33062851u,   3221315737u, 1145213552u,
    2957984897u, 4078668503u, 2262661702u, 65478801u,   2527208841u, 1960622036u, 315685891u,  1196037864u,
    804614524u,  1421733266u, 2017105031u, 3882325900u, 810735053u,  384606609u,  2393861397u,
};

uint32_t state[55];
int lag_j = 0;
int lag_k = 0;
bool seeded = false;

}  // namespace

uint32_t LaggedRandom() {
  if (!seeded) {
    for (int i = 0; i < 55; i++) state[i] = random_seed_table[i];
    lag_j = 23;
    lag_k = 54;
    seeded = true;
  }
  // The two indexes walk down together, so past the seeds each number is the sum, modulo 2^32, of
  // those made 55 and 24 draws earlier: draw 25 adds state[54], written by draw 1, to state[30].
  state[lag_k] += state[lag_j];
  const uint32_t result = state[lag_k];
  lag_j = lag_j == 0 ? 54 : lag_j - 1;
  lag_k = lag_k == 0 ? 54 : lag_k - 1;
  return result;
}

uint64_t LaggedRandom64() {
  // Separate statements make the first draw the low half; within one expression C++ would leave
  // the order of the calls open.
  const uint64_t low = LaggedRandom();
  const uint64_t high = LaggedRandom();
  return low | (high << 32);
}

void InitZobristKeys() {
  constexpr int kTypes[6] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};
  for (int square = 0; square < 64; square++) {
    for (int type : kTypes) {
      piece_keys[WHITE][type][square] = LaggedRandom64();
      piece_keys[BLACK][type][square] = LaggedRandom64();
    }
  }
  castle_keys[WHITE][0] = LaggedRandom64();
  castle_keys[BLACK][0] = LaggedRandom64();
  castle_keys[WHITE][1] = LaggedRandom64();
  castle_keys[BLACK][1] = LaggedRandom64();
  enpassant_keys[0] = 0;
  for (int target = 1; target <= 64; target++) enpassant_keys[target] = LaggedRandom64();
  side_keys[0] = LaggedRandom64();
  side_keys[1] = LaggedRandom64();
}
