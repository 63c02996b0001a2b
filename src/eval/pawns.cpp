/*
 * Scores the pawns of both sides and gathers the file and king-cover facts that other terms read.
 * A lookup by pawn key either unpacks a stored entry or runs one loop per colour, adds the
 * isolated, locked-pair and shelter terms, and packs the result back. Scores also depend on the
 * piece-square tables and on root_side, neither of which is checked on a hit, so entries must be
 * cleared when those change. The epoch does the same for the one-entry caches, and the clear count
 * tells other evaluators to empty their own tables.
 */
#include "eval/pawns.h"

#include <cstdlib>
#include <cstring>

#include "board/bitscan.h"
#include "board/position.h"
#include "board/tables.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/masks.h"
#include "eval/square_tables.h"
#include "platform/memory.h"
#include "platform/output.h"
#include "platform/problem.h"

PawnHashTable pawn_hash;
// Starts at 1 because 0 in an evaluator's pawn_result_epoch marks a cache that holds no structure.
uint32_t pawn_results_epoch = 1;
uint32_t pawn_table_clears = 0;
int pawn_square_w[64];
int pawn_square_b[64];

namespace {

// The packed score has 15 bits.
constexpr int PAWN_SCORE_LOW = -16384;
// With 16384 added, the range becomes 0 to 32767, which just fills the 15 bits.
constexpr int PAWN_SCORE_HIGH = 16383;

// Danger of one file of a king's pawn cover: by where the own pawn nearest
// home stands (one, two or three ranks up), elsewhere on the file, or missing,
// plus a charge when the enemy has no pawn on the file (it is half open for him).
struct ShelterFile {
  int file;
  int on_second, on_third, on_fourth, elsewhere, missing, enemy_missing;
};
constexpr ShelterFile queen_side_cover[3] = {
    {0, 0, 1, 3, 4, 5, 5}, {1, 0, 2, 4, 5, 5, 5}, {2, 0, 1, 2, 3, 3, 2}};
// The queen-side rows with files a, b, c replaced by h, g, f. On either wing the danger is at most
// 25, well within the byte an entry gives it.
constexpr ShelterFile king_side_cover[3] = {
    {7, 0, 1, 3, 4, 5, 5}, {6, 0, 2, 4, 5, 5, 5}, {5, 0, 1, 2, 3, 3, 2}};

// Rank counted from the given side's first rank.
inline int OwnRank(int rank, Side side) { return side ? rank : 7 - rank; }

// Reads pawns only, never the king's square, so the result can be stored under the pawn key. The
// tests run from the home rank outward, so the pawn nearest home decides a file.
int Shelter(const BoardStateRecord& b, const ShelterFile (&cover)[3], Side side) {
  const Bitboard own = side ? b.w_pawn : b.b_pawn;
  const Bitboard enemy = side ? b.b_pawn : b.w_pawn;
  int danger = 0;
  for (const ShelterFile& c : cover) {
    const Bitboard file = file_squares[c.file];
    if (own & square_bit[MakeSquare(OwnRank(1, side), c.file)]) danger += c.on_second;
    else if (own & square_bit[MakeSquare(OwnRank(2, side), c.file)]) danger += c.on_third;
    else if (own & square_bit[MakeSquare(OwnRank(3, side), c.file)]) danger += c.on_fourth;
    else if (own & file) danger += c.elsewhere;
    else danger += c.missing;
    if (!(enemy & file)) danger += c.enemy_missing;
    // An enemy pawn storming to the fourth rank (from the king's side).
    if (enemy & square_bit[MakeSquare(OwnRank(3, side), c.file)]) danger += 3;
  }
  return danger;
}

int RamsCount(const BoardStateRecord& b) {
  Bitboard rams = (b.w_pawn >> 8) & b.b_pawn;
  int n = CountSquares(rams);
  if (n > 1) {
    const Bitboard own = root_side ? b.w_pawn : b.b_pawn;
    int previous = LowestSquare(rams);
    rams &= square_gap[previous];
    while (rams) {
      const int square = LowestSquare(rams);
      rams &= square_gap[square];
      // Two locked pairs on one rank with a single file between them count as three if the root
      // side has a pawn on that middle file: pairs on the c and e files with such a d-pawn cost
      // 525 instead of 350.
      if (Rank(square) == Rank(previous) && File(square) - File(previous) == 2 &&
          (own & file_squares[File(square) - 1]))
        n++;
      previous = square;
    }
  }
  return n > 8 ? 8 : n;  // the table ends at 8; more locked pairs cost as much as 8
}

}  // namespace

PawnHashEntry PackPawnEntry(uint64_t key, const PawnResult& r) {
  PawnHashEntry e;
  e.key_high = static_cast<uint32_t>(key >> 21);
  // The score must already be within the packed range, or the shifted sum would lose its top bits;
  // EvaluatePawnStructure checks this before storing. A score of -250 is kept as 16134.
  e.key_score = static_cast<uint32_t>(key >> 53) | (static_cast<uint32_t>(r.pawn_score + 16384) << 17);
  e.file_bytes = static_cast<uint32_t>(r.black_weak_files) | (static_cast<uint32_t>(r.white_weak_files) << 8) |
                 (static_cast<uint32_t>(r.black_passed_files) << 16) |
                 (static_cast<uint32_t>(r.white_passed_files) << 24);
  e.shelters = static_cast<uint32_t>(r.black_kingside_shelter) |
               (static_cast<uint32_t>(r.black_queenside_shelter) << 8) |
               (static_cast<uint32_t>(r.white_kingside_shelter) << 16) |
               (static_cast<uint32_t>(r.white_queenside_shelter) << 24);
  return e;
}

int PawnEntryMatches(const PawnHashEntry& e, uint64_t key) {
  return e.key_high == static_cast<uint32_t>(key >> 21) &&
         (e.key_score & 2047) == static_cast<uint32_t>(key >> 53);
}

void UnpackPawnEntry(const PawnHashEntry& e, uint64_t key, PawnResult* r) {
  // The entry does not hold the low key bits, so they come from the caller's key.
  r->pawn_result_key = static_cast<uint32_t>(key);
  r->pawn_score = static_cast<int>(e.key_score >> 17) - 16384;
  r->black_weak_files = e.file_bytes & 255;
  r->white_weak_files = (e.file_bytes >> 8) & 255;
  r->black_passed_files = (e.file_bytes >> 16) & 255;
  r->white_passed_files = e.file_bytes >> 24;
  r->black_kingside_shelter = e.shelters & 255;
  r->black_queenside_shelter = (e.shelters >> 8) & 255;
  r->white_kingside_shelter = (e.shelters >> 16) & 255;
  r->white_queenside_shelter = e.shelters >> 24;
}

int EvaluatePawnStructure(const BoardStateRecord& b, EvalState& es) {
  const uint64_t key = b.pawn_hash_key;
  const PawnHashTable& table = *es.pawn_table;
  // Without a table the structure is worked out on each call. The mask picks a slot because the
  // entry count is a power of two.
  PawnHashEntry* entry = table.entries ? &table.entries[key & table.mask] : nullptr;
  // Stamped before the lookup because both paths below fill pawn_result.
  es.pawn_result_epoch = pawn_results_epoch;
  if (entry && PawnEntryMatches(*entry, key)) {
    UnpackPawnEntry(*entry, key, &es.pawn_result);
    return es.pawn_result.pawn_score;
  }

  PawnResult r{};
  r.pawn_result_key = static_cast<uint32_t>(key);
  int score = 0;
  int isolated_w = 0;
  int isolated_b = 0;
  const Bitboard wp = b.w_pawn;
  const Bitboard bp = b.b_pawn;

  for (Bitboard pawns = wp; pawns;) {
    const int s = LowestSquare(pawns);
    pawns &= square_gap[s];
    const int f = File(s);
    const int rank = Rank(s);
    score += pawn_square_w[s];
    bool weak = false;
    if (!(wp & adjacent_files[s])) {
      isolated_w++;
      weak = true;
    } else if (rank < 7 && !(black_pawn_targets[s] & wp)) {
      // No own pawn guards this one, so weigh the enemy pawns hitting the square ahead against own
      // pawns beside it. A pawn on e3 facing pawns on d5 and f5 loses 300; with a friend on d3 the
      // surplus is 1 and it loses 250.
      const int beside = CountSquares(wp & same_rank_neighbours[s]);
      const int attackers = CountSquares(bp & white_pawn_targets[s + 8]);
      if (attackers > 0 && attackers - beside == 1) {
        score -= 250;
        weak = true;
      } else if (attackers - beside == 2) {
        score -= 300;
        weak = true;
      }
    }
    if (weak && !(bp & ray_plus8[s])) r.white_weak_files |= FileBit(f);
    // Charged for each pawn on the file, so a doubled pair costs 100.
    if (CountSquares(wp & file_squares[f]) > 1) score -= 50;
    if (!(bp & passed_mask_w[s])) {
      score += passed_base[rank];
      if (wp & connected_mask[s]) score += passed_connected[rank];
      r.white_passed_files |= FileBit(f);
    }
    // The pawn is held up only by the enemy pawn right in front. With e5 against e6, a helper on
    // f4 can advance to f5 and lure the blocker away, provided the helper's file and the one
    // beyond are clear of enemy pawns. At most one side earns the 500.
    if (rank >= 4 && rank < 7 && (bp & square_bit[s + 8]) && !(bp & passed_mask_w[s + 8])) {
      const Bitboard from_rank = ranks_from_up[rank];
      if (f < 7 && (wp & square_bit[s - 7]) && !(bp & file_squares[f + 1] & from_rank) &&
          (f >= 6 || !(bp & file_squares[f + 2] & from_rank)))
        score += 500;
      else if (f > 0 && (wp & square_bit[s - 9]) && !(bp & file_squares[f - 1] & from_rank) &&
               (f <= 1 || !(bp & file_squares[f - 2] & from_rank)))
        score += 500;
    }
  }

  // The same terms with signs turned: ranks count as 7 - rank, the square ahead is s - 8, and
  // helpers stand on s + 7 or s + 9.
  for (Bitboard pawns = bp; pawns;) {
    const int s = LowestSquare(pawns);
    pawns &= square_gap[s];
    const int f = File(s);
    const int rank = Rank(s);
    score -= pawn_square_b[s];
    bool weak = false;
    if (!(bp & adjacent_files[s])) {
      isolated_b++;
      weak = true;
    } else if (rank > 0 && !(white_pawn_targets[s] & bp)) {
      const int beside = CountSquares(bp & same_rank_neighbours[s]);
      const int attackers = CountSquares(wp & black_pawn_targets[s - 8]);
      if (attackers > 0 && attackers - beside == 1) {
        score += 250;
        weak = true;
      } else if (attackers - beside == 2) {
        score += 300;
        weak = true;
      }
    }
    if (weak && !(wp & ray_minus8[s])) r.black_weak_files |= FileBit(f);
    if (CountSquares(bp & file_squares[f]) > 1) score += 50;
    if (!(wp & passed_mask_b[s])) {
      score -= passed_base[7 - rank];
      if (bp & connected_mask[s]) score -= passed_connected[7 - rank];
      r.black_passed_files |= FileBit(f);
    }
    if (rank <= 3 && rank > 0 && (wp & square_bit[s - 8]) && !(wp & passed_mask_b[s - 8])) {
      const Bitboard from_rank = ranks_from_down[rank];
      if (f < 7 && (bp & square_bit[s + 9]) && !(wp & file_squares[f + 1] & from_rank) &&
          (f >= 6 || !(wp & file_squares[f + 2] & from_rank)))
        score -= 500;
      else if (f > 0 && (bp & square_bit[s + 7]) && !(wp & file_squares[f - 1] & from_rank) &&
               (f <= 1 || !(wp & file_squares[f - 2] & from_rank)))
        score -= 500;
    }
  }

  // A position text may hold more than eight pawns a side: the table ends at 8.
  score -= isolated_penalty[isolated_w > 8 ? 8 : isolated_w];
  score += isolated_penalty[isolated_b > 8 ? 8 : isolated_b];

  const int rams = rams_penalty[RamsCount(b)];
  // Locked pairs count against the root side whichever colour it has, so a stored score holds for
  // one root side only.
  score += root_side ? -rams : rams;

  r.black_queenside_shelter = Shelter(b, queen_side_cover, 0);
  r.black_kingside_shelter = Shelter(b, king_side_cover, 0);
  r.white_queenside_shelter = Shelter(b, queen_side_cover, 1);
  r.white_kingside_shelter = Shelter(b, king_side_cover, 1);
  r.pawn_score = score;
  es.pawn_result = r;
  // A score beyond the packed field's range is never stored: it could not be
  // read back. Such structures are simply evaluated each time.
  if (entry && score >= PAWN_SCORE_LOW && score <= PAWN_SCORE_HIGH) *entry = PackPawnEntry(key, r);
  return score;
}

int ResizePawnHashTable(size_t bytes) {
  std::free(pawn_hash.entries);
  // Reset before allocating, so a failure leaves an empty table and not a pointer to freed memory.
  pawn_hash = PawnHashTable{};
  ForgetPawnResults();
  if (bytes == 0) return 1;
  size_t entries = 1;
  while (entries * 2 <= bytes / sizeof(PawnHashEntry)) entries *= 2;
  // The entries must start zeroed. A request for 100000 bytes has room for 6250 entries and gets
  // 4096.
  void* memory =
      FitsInMemory(entries * sizeof(PawnHashEntry)) ? std::calloc(entries, sizeof(PawnHashEntry)) : nullptr;
  if (!memory) {
    LogProblem("malloc() failed, not enough memory.\n");
    return 0;
  }
  pawn_hash.entries = static_cast<PawnHashEntry*>(memory);
  pawn_hash.count = entries;
  pawn_hash.mask = entries - 1;
  return 1;
}

void SetPawnlessResult(EvalState& es) {
  // Every wing's cover is missing alike on a board without pawns.
  static const int missing = Shelter(BoardStateRecord{}, queen_side_cover, 1);
  // The score and key fields keep their old values; epoch 0 below marks them as describing
  // nothing.
  PawnResult& r = es.pawn_result;
  r.white_passed_files = 0;
  r.black_passed_files = 0;
  r.white_weak_files = 0;
  r.black_weak_files = 0;
  r.white_kingside_shelter = missing;
  r.white_queenside_shelter = missing;
  r.black_kingside_shelter = missing;
  r.black_queenside_shelter = missing;
  es.pawn_result_epoch = 0;
}

void ForgetPawnResults() {
  // Skips 0 on wraparound, so a cache marked 0 can never look current.
  if (++pawn_results_epoch == 0) pawn_results_epoch = 1;
}

void ClearPawnEntries(PawnHashTable& table) {
  if (table.entries) std::memset(table.entries, 0, table.count * sizeof(PawnHashEntry));
}

void ClearPawnHashTable() {
  ClearPawnEntries(pawn_hash);
  // Only this function raises the count; resizing the table or clearing another evaluator's does
  // not.
  pawn_table_clears++;
  ForgetPawnResults();
}

void ForgetPawnEntry(const BoardStateRecord& pos, EvalState& es) {
  const PawnHashTable& table = *es.pawn_table;
  // Empties the slot whichever structure occupies it; one lost that way is simply evaluated again.
  if (table.entries) table.entries[pos.pawn_hash_key & table.mask] = PawnHashEntry{};
  es.pawn_result_epoch = 0;
}
