// What one evaluator changes as it evaluates: the pawn-structure cache, the facts
// its terms hand on to each other, the lazy-exit margins it has learnt and its
// counter. Each search worker has one; the game's commands use the first one's.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "eval/pawns.h"

struct EvalState {
  PawnResult pawn_result{};                // the one-entry cache: the structure last evaluated
  uint32_t pawn_result_epoch = 0;          // pawn_results_epoch when it was filled (0: no structure)
  PawnHashTable* pawn_table = &pawn_hash;  // the pawn hash table it reads and fills
  Bitboard all_pawns = 0;                  // both sides' pawns in the position being evaluated
  int king_danger_w = 0;                   // danger counts of both kings in the last full evaluation
  int king_danger_b = 0;
  int opposite_bishops = 0;    // the last evaluation found bishops of opposite colours alone
  int max_king_swing = 1000;   // largest swing of the king and development terms met so far
  int max_piece_swing = 1000;  // largest swing of the king-placement and piece terms met so far
  uint64_t nodes_evals = 0;    // evaluations that went past the drawn-material test; the
                               // search zeroes it with its other counters
};

// The cache holds the structure with this pawn key's low half.
inline bool PawnResultValid(const EvalState& es, uint64_t pawn_key) {
  return es.pawn_result_epoch == pawn_results_epoch &&
         static_cast<uint32_t>(pawn_key) == es.pawn_result.pawn_result_key;
}
