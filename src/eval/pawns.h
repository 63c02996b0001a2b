// Pawn structure: the score of both sides' pawns and the facts about them that
// other terms read, kept in a one-entry cache (pawn_result) in front of a hash
// table indexed by pawn_hash_key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/position.h"

struct EvalState;

// Facts about the pawn structure of the position last evaluated. File bytes
// hold file f in bit 7 - f; shelter values measure the danger of a king's pawn
// cover on that wing (larger is worse).
struct PawnResult {
  uint32_t pawn_result_key;  // low 32 bits of pawn_hash_key of the structure described
  int pawn_score;            // 1/1000 pawn, White's view
  int white_passed_files;
  int black_passed_files;
  int white_weak_files;  // isolated or backward pawns with no enemy pawn ahead
  int black_weak_files;
  int white_kingside_shelter;
  int white_queenside_shelter;
  int black_kingside_shelter;
  int black_queenside_shelter;
};

// One entry of the pawn hash table: four packed 32-bit words.
struct PawnHashEntry {
  uint32_t key_high;    // bits 21-52 of pawn_hash_key
  uint32_t key_score;   // bits 0-10: bits 53-63 of the key; bits 17-31: score + 16384
  uint32_t file_bytes;  // white passed, black passed, white weak, black weak (high to low)
  uint32_t shelters;    // white queen side, white king side, black queen side, black king side
};

constexpr size_t DEFAULT_PAWN_HASH_BYTES = 4096 * sizeof(PawnHashEntry);

// A pawn hash table: 2^n entries, or none when none could be allocated.
struct PawnHashTable {
  PawnHashEntry* entries = nullptr;
  size_t count = 0;   // number of entries (0 without a table)
  uint64_t mask = 0;  // count - 1
};
extern PawnHashTable pawn_hash;  // the game's table, sized by the hashp command
// Every one-entry cache filled before this count changed describes no structure
// any more: it changes whenever the pawn tables below are rebuilt or the game's
// table is cleared.
extern uint32_t pawn_results_epoch;
// How often the game's table has been emptied: the tables of other evaluators
// are emptied too before they are used again.
extern uint32_t pawn_table_clears;
extern int pawn_square_w[64];  // pawn piece-square tables, rebuilt before each search
extern int pawn_square_b[64];

// Scores the pawns of pos (White's view) and refreshes the evaluator's cache.
int EvaluatePawnStructure(const BoardStateRecord& pos, EvalState& es);

// Replaces the table with one of the largest power-of-two number of entries that
// fits in bytes (at least one entry), zeroed. Returns 1 on success; on failure it
// prints the allocation message, leaves no table and returns 0. bytes = 0 frees it.
int ResizePawnHashTable(size_t bytes);
// Makes the evaluator's cache describe a board without pawns (no passed or weak
// files, every king cover missing) and marks it as holding no structure.
void SetPawnlessResult(EvalState& es);
// Zeroes every entry of the game's table; every one-entry cache forgets.
void ClearPawnHashTable();
// Zeroes every entry of a table of another evaluator's.
void ClearPawnEntries(PawnHashTable& table);
// Drops pos's structure from the evaluator's table and cache: for listings that
// evaluate for a root side other than the one the tables were last prepared for.
void ForgetPawnEntry(const BoardStateRecord& pos, EvalState& es);
// A new epoch: no one-entry cache is valid any more.
void ForgetPawnResults();
// Packs and unpacks an entry (kept visible for the tests of the layout).
PawnHashEntry PackPawnEntry(uint64_t key, const PawnResult& result);
int PawnEntryMatches(const PawnHashEntry& entry, uint64_t key);
void UnpackPawnEntry(const PawnHashEntry& entry, uint64_t key, PawnResult* result);
