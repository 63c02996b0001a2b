/*
 * Book moves are matched against the caller's legal moves rather than converted, so a move
 * returned is always one from that list. PolyglotCandidates pairs each entry found for a key with
 * its match, and PickPolyglotMove returns an index into those pairs, not a move.
 */
#include "book/polyglot_moves.h"

namespace {

// The engine's promotion piece for the format's code: none, knight, bishop, rook, queen.
constexpr int kPromotion[5] = {0, KNIGHT, BISHOP, ROOK, QUEEN};

// A king's move from its first square that the format writes as taking its rook.
bool IsCastlingAs(Move legal, int from, int to) {
  if (Piece(legal) != KING || (from != E1 && from != E8)) return false;
  // The book's e1h1 thus matches the legal e1g1, and e1a1 matches e1c1.
  return (to == from + 3 && To(legal) == from + 2) || (to == from - 4 && To(legal) == from - 2);
}

}  // namespace

Move PolyglotMoveAmong(uint16_t move, const Move* legal, int count) {
  const int to = move & 63;
  const int from = (move >> 6) & 63;
  const int code = (move >> 12) & 7;
  // Codes 5 to 7 name no piece and would index past the end of kPromotion.
  if (code >= 5) return 0;
  const int promotion = kPromotion[code];
  for (int i = 0; i < count; i++) {
    const Move m = legal[i];
    if (From(m) != from || Promote(m) != promotion) continue;
    if (To(m) == to || IsCastlingAs(m, from, to)) return m;
  }
  return 0;
}

const char* PolyglotMoveText(uint16_t move) {
  static char text[6];
  const int to = move & 63;
  const int from = (move >> 6) & 63;
  const int code = (move >> 12) & 7;
  text[0] = static_cast<char>('a' + File(from));
  text[1] = static_cast<char>('1' + Rank(from));
  text[2] = static_cast<char>('a' + File(to));
  text[3] = static_cast<char>('1' + Rank(to));
  // Without a promotion the text ends after four characters; codes 5 to 7 show as "?".
  text[4] = code ? "?nbrq???"[code] : '\0';
  text[5] = '\0';
  return text;
}

int PolyglotCandidates(const PolyglotBook& book, uint64_t key, const Move* legal, int legal_count,
                       PolyglotCandidate* candidates, int capacity) {
  PolyglotEntry entries[POLYGLOT_MAX_ENTRIES];
  const int count = FindPolyglotEntries(book, key, entries,
                                        capacity < POLYGLOT_MAX_ENTRIES ? capacity : POLYGLOT_MAX_ENTRIES);
  for (int i = 0; i < count; i++)
    candidates[i] = {entries[i], PolyglotMoveAmong(entries[i].move, legal, legal_count)};
  return count;
}

int PickPolyglotMove(const PolyglotCandidate* candidates, int count, bool best, uint32_t r) {
  uint64_t total = 0;
  int heaviest = -1;
  for (int i = 0; i < count; i++) {
    if (!PolyglotPlayable(candidates[i])) continue;
    total += candidates[i].entry.weight;
    if (heaviest < 0 || candidates[i].entry.weight > candidates[heaviest].entry.weight) heaviest = i;
  }
  // With nothing playable total is 0, so this return also keeps the remainder below from dividing
  // by zero.
  if (best || heaviest < 0) return heaviest;
  // Each playable entry owns a stretch of 0..total-1 as long as its weight. With weights 60, 30,
  // 10 and r = 175, left is 75; the first entry takes off 60, and 15 is below 30, so the second is
  // chosen.
  uint64_t left = r % total;
  for (int i = 0; i < count; i++) {
    if (!PolyglotPlayable(candidates[i])) continue;
    if (left < candidates[i].entry.weight) return i;
    left -= candidates[i].entry.weight;
  }
  return heaviest;
}
