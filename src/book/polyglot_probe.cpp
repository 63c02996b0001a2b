/*
 * The search's probe and the user's listing take the same path: a key is made from the position,
 * PolyglotCandidates fills the shared candidates array, and PlayableWeight sums what the shares
 * are measured against. The probe then draws one candidate, logs the choices and returns the move,
 * with 0 leaving the decision to its caller. The listing only prints, and includes entries that
 * cannot be played.
 */
#include "book/polyglot_probe.h"

#include "board/game.h"
#include "board/legal_moves.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "book/book.h"
#include "book/polyglot_book.h"
#include "book/polyglot_key.h"
#include "book/polyglot_moves.h"
#include "eval/phase.h"
#include "platform/output.h"
#include "search/search_state.h"

namespace {

// Each probe or listing overwrites this from the start, so only the first count elements of the
// latest call mean anything.
PolyglotCandidate candidates[POLYGLOT_MAX_ENTRIES];

// Sums the same entries PickPolyglotMove draws from, so the shares shown match the chances of a
// weighted draw.
uint64_t PlayableWeight(int count) {
  uint64_t total = 0;
  for (int i = 0; i < count; i++)
    if (PolyglotPlayable(candidates[i])) total += candidates[i].entry.weight;
  return total;
}

// Rounds down, so three equal weights show as 33% each and add up to 99.
int Percent(uint64_t part, uint64_t total) { return total ? static_cast<int>(part * 100 / total) : 0; }

}  // namespace

Move ProbePolyglotBook(Position& pos, Side side, const Move* root_moves, int root_count,
                       const SearchLimits& limits) {
  if (!PolyglotBookOpen() || limits.analysis || limits.annotation || test_mode) return 0;
  // A root move named by the user ("search <move>", a forced move) is searched.
  if (limits.only_move) return 0;
  // The castling rights and en-passant square come from ply 1, the search's root; the listing
  // below takes them from ply 0, the game position.
  const uint64_t key = PolyglotKey(pos, pos.ply_state[1], side);
  const int count =
      PolyglotCandidates(polyglot_book, key, root_moves, root_count, candidates, POLYGLOT_MAX_ENTRIES);
  // PickPolyglotMove ignores r when it plays the heaviest move, so no random number is drawn then.
  const uint32_t r = polyglot_best_move ? 0 : BookRandomNumber();
  const int chosen = PickPolyglotMove(candidates, count, polyglot_best_move, r);
  // From here on at least one candidate is playable, so total is above 0.
  if (chosen < 0) return 0;
  const uint64_t total = PlayableWeight(count);
  LogPrint(1, "               polyglot book moves {");
  const char* separator = "";
  for (int i = 0; i < count; i++) {
    if (!PolyglotPlayable(candidates[i])) continue;
    LogPrint(1, "%s%s %d%%", separator, FormatMoveAt(pos, 1, candidates[i].move, side),
             Percent(candidates[i].entry.weight, total));
    separator = ", ";
  }
  LogPrint(1, "}\n");
  const PolyglotCandidate& played = candidates[chosen];
  LogPrint(2, "               book   0.0s    %3d%%    %s\n", Percent(played.entry.weight, total),
           FormatMoveAt(pos, 1, played.move, side));
  return played.move;
}

void ListPolyglotEntries(Side side) {
  if (!PolyglotBookOpen()) {
    LogPrint(0, "no polyglot book is open.\n");
    return;
  }
  Move legal[MAX_MOVES_PER_POSITION];
  const int legal_count = GenLegalMoves(BoardState, 0, side, legal);
  const uint64_t key = PolyglotKey(BoardState, ply_state[0], side);
  const int count =
      PolyglotCandidates(polyglot_book, key, legal, legal_count, candidates, POLYGLOT_MAX_ENTRIES);
  LogPrint(0, "polyglot book [%s], key %016llx: ", polyglot_book.path.c_str(),
           static_cast<unsigned long long>(key));
  if (count == 0) {
    LogPrint(0, "no moves for this position.\n");
    return;
  }
  LogPrint(0, "%d %s\n", count, count == 1 ? "move" : "moves");
  LogPrint(0, "  move     entry  weight   share       learn\n");
  const uint64_t total = PlayableWeight(count);
  for (int i = 0; i < count; i++) {
    const PolyglotCandidate& c = candidates[i];
    // An entry that matches no legal move has move 0, which is shown as "-" instead of being
    // formatted; its raw book text still follows.
    LogPrint(0, "  %-8s %-5s %8u", c.move ? FormatMove(c.move, side) : "-", PolyglotMoveText(c.entry.move),
             static_cast<unsigned int>(c.entry.weight));
    // A playable entry has a weight above 0, so total cannot be 0 in this division. Weights 3 and
    // 1 give 75.0% and 25.0%, even when polyglot_best_move makes the probe play only the heaviest.
    if (PolyglotPlayable(c)) LogPrint(0, "  %5.1f%%", 100.0 * c.entry.weight / static_cast<double>(total));
    else LogPrint(0, "       -");
    LogPrint(0, "  %10u%s\n", static_cast<unsigned int>(c.entry.learn), c.move ? "" : "  (not legal here)");
  }
}
