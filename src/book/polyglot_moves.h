// Polyglot moves in the engine's terms: the legal move a book entry names, the
// text the format writes it in, and the choice among a position's book moves.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "book/polyglot_book.h"

// The move of legal (count moves) that the Polyglot move means, or 0. Castling
// is written as the king taking its own rook (e1h1, e1a1, e8h8, e8a8); only a
// king's move from e1 or e8 is read so, so a rook's move along the back rank
// stays a rook's.
Move PolyglotMoveAmong(uint16_t move, const Move* legal, int count);

// The Polyglot move as the format writes it (e2e4, e1h1, a7a8q), in a buffer
// that the next call overwrites.
const char* PolyglotMoveText(uint16_t move);

struct PolyglotCandidate {
  PolyglotEntry entry;
  Move move;  // the legal move the entry names, 0 when it names none
};

// The entries of book for key, each with the move of legal it names. Returns
// the count, at most capacity.
int PolyglotCandidates(const PolyglotBook& book, uint64_t key, const Move* legal, int legal_count,
                       PolyglotCandidate* candidates, int capacity);

// True for an entry that may be played: it names a legal move and has a weight.
inline bool PolyglotPlayable(const PolyglotCandidate& candidate) {
  return candidate.move != 0 && candidate.entry.weight > 0;
}

// The candidate to play: with best the heaviest playable one (the first of
// equals), else the one r picks in proportion to the weights of the playable
// ones. -1 when none is playable.
int PickPolyglotMove(const PolyglotCandidate* candidates, int count, bool best, uint32_t r);
