#include "book/polyglot_probe.h"

#include "board/movegen.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "book/book.h"
#include "book/polyglot_book.h"
#include "book/polyglot_key.h"
#include "book/polyglot_moves.h"
#include "eval/phase.h"
#include "platform/output.h"
#include "search/ponder.h"
#include "search/search_state.h"

namespace {

PolyglotCandidate candidates[POLYGLOT_MAX_ENTRIES];

uint64_t PlayableWeight(int count) {
  uint64_t total = 0;
  for (int i = 0; i < count; i++)
    if (PolyglotPlayable(candidates[i])) total += candidates[i].entry.weight;
  return total;
}

int Percent(uint64_t part, uint64_t total) { return total ? static_cast<int>(part * 100 / total) : 0; }

}  // namespace

Move ProbePolyglotBook(const BoardStateRecord& board, const PlyState& state, Side side, const Move* root,
                       int root_count) {
  if (!PolyglotBookOpen() || analysis_active || annotation_active || test_mode) return 0;
  // A root move named by the user ("search <move>", a forced move) is searched.
  if (search_only_move || forced_root_move) return 0;
  const uint64_t key = PolyglotKey(board, state, side);
  const int count = PolyglotCandidates(polyglot_book, key, root, root_count, candidates, POLYGLOT_MAX_ENTRIES);
  const uint32_t r = polyglot_best_move ? 0 : BookRandomNumber();
  const int chosen = PickPolyglotMove(candidates, count, polyglot_best_move, r);
  if (chosen < 0) return 0;
  const uint64_t total = PlayableWeight(count);
  LogPrint(1, "               polyglot book moves {");
  const char* separator = "";
  for (int i = 0; i < count; i++) {
    if (!PolyglotPlayable(candidates[i])) continue;
    LogPrint(1, "%s%s %d%%", separator, FormatMove(candidates[i].move, side),
             Percent(candidates[i].entry.weight, total));
    separator = ", ";
  }
  LogPrint(1, "}\n");
  const PolyglotCandidate& played = candidates[chosen];
  LogPrint(2, "               book   0.0s    %3d%%    %s\n", Percent(played.entry.weight, total),
           FormatMove(played.move, side));
  return played.move;
}

void ListPolyglotEntries(Side side) {
  if (!PolyglotBookOpen()) {
    LogPrint(0, "no polyglot book is open.\n");
    return;
  }
  Move generated[MAX_MOVES_PER_POSITION];
  Move legal[MAX_MOVES_PER_POSITION];
  int legal_count = 0;
  const Move* end = GenQuietMoves(0, side, GenCaptures(0, side, generated));
  for (const Move* m = generated; m < end; m++)
    if (LegalAtRoot(*m, side)) legal[legal_count++] = *m;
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
    LogPrint(0, "  %-8s %-5s %8u", c.move ? FormatMove(c.move, side) : "-", PolyglotMoveText(c.entry.move),
             static_cast<unsigned int>(c.entry.weight));
    if (PolyglotPlayable(c)) LogPrint(0, "  %5.1f%%", 100.0 * c.entry.weight / static_cast<double>(total));
    else LogPrint(0, "       -");
    LogPrint(0, "  %10u%s\n", static_cast<unsigned int>(c.entry.learn), c.move ? "" : "  (not legal here)");
  }
}
