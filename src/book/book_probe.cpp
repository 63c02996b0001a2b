// The book move at the root: every root move is looked up in the books, the moves
// found are filtered and weighted by the selection mode, and one is played at
// random in proportion to its weight, or, in mode 0, chosen by a search among the
// best few.
#include <cstring>

#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "board/random.h"
#include "book/book.h"
#include "book/book_choice.h"
#include "book/book_file.h"
#include "book/polyglot_probe.h"
#include "eval/evaluate.h"
#include "eval/score.h"
#include "platform/output.h"
#include "search/book_hook.h"
#include "search/clocks.h"
#include "search/draw.h"
#include "search/iterate.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/root.h"
#include "search/search_state.h"

// Passed to the weights, the cut-offs and the draw. Mode 0 also replaces the draw by a short
// search, unless the probe is puzzling.
int book_select_mode = 2;
int book_choice_width = 5;
// An accepted flag outranks a rejected one: a move carrying both is kept.
int book_accept_flags = BOOK_FLAGS_ALL & ~(BOOK_FLAG_NEVER | BOOK_FLAG_RARELY);
int book_reject_flags = BOOK_FLAG_NEVER | BOOK_FLAG_RARELY;
int show_book_statistics = 0;
// ProbeBook gives up its own books while this is above 3, but still asks the Polyglot book.
int moves_since_book = 0;

namespace {

// book.bin's cluster, with room for the books.bin records appended to it.
BookRecord cluster[BOOK_CLUSTER_CAPACITY + BOOK_MAX_CANDIDATES];
// Kept apart from cluster because both books are read for the same position. These arrays are
// static, so two probes must not run at once.
BookRecord override_cluster[BOOK_CLUSTER_CAPACITY];
BookCandidate candidates[BOOK_MAX_CANDIDATES];

// Makes move at ply 1; false (with the move taken back) when the position it
// leads to ends the book: too little material left, or a repetition of the game.
bool MakeBookMove(Position& pos, Move move, int side) {
  // A true result leaves the move on the board, and the caller has to undo it at ply 1 before
  // trying the next one.
  DoMove(pos, 1, move, side);
  if (BareMinors(pos) || IsRepetition(pos, !side, 2)) {
    UndoMove(pos, 1, move, side);
    return false;
  }
  return true;
}

const BookRecord* FindKey(const BookRecord* records, int count, uint64_t key) {
  for (int i = 0; i < count; i++)
    if (records[i].key == key) return &records[i];
  return nullptr;
}

long long GamesOf(const BookCandidate& c) { return static_cast<long long>(c.wins) + c.draws + c.losses; }
// Rounds down, so 1 of 3 gives 33; a total of 0 is divided as 1.
int Percent(long long part, long long total) { return static_cast<int>(part * 100 / (total > 0 ? total : 1)); }

void PrintStatistics(int count, int side, long long total) {
  LogPrint(1, "  move      wins   draws  losses %%play  w/l ratio    score   learn\n");
  for (int i = 0; i < count; i++) {
    const BookCandidate& c = candidates[i];
    LogPrint(1, "%6s", FormatMove(c.move, side));
    LogPrint(1, "%s", BookFlagMark(c.flags & book_accept_flags));
    LogPrint(1, "  %6d  %6d  %6d", c.wins, c.draws, c.losses);
    LogPrint(1, "  %3d%% ", Percent(GamesOf(c), total));
    // Fewer than two losses divide as one: 7 wins without a loss show as 7.0.
    LogPrint(1, "  %5.1f  ", static_cast<double>(c.wins) / (c.losses > 1 ? c.losses : 1));
    LogPrint(1, "  %s ", FormatScoreWide(c.score));
    LogPrint(1, "%6d/%d", c.learned, c.learn_count);
    if (c.development < 0) LogPrint(1, " (anti-thematic)");
    LogPrint(1, "\n");
  }
}

void PrintMoveList(const char* title, int count, int side) {
  LogPrint(1, "%s", title);
  for (int i = 0; i < count; i++) LogPrint(1, "%s%s", i ? ", " : "", FormatMove(candidates[i].move, side));
  LogPrint(1, "}\n");
}

void BookCommentary(int count, int side, long long total) {
  char text[2048] = "book moves (";
  size_t length = std::strlen(text);
  for (int i = 0; i < count; i++) {
    const int percent = Percent(static_cast<long long>(candidates[i].wins) + candidates[i].draws, total);
    if (book_select_mode == 2 && percent == 0) break;
    length += std::snprintf(text + length, sizeof text - length, "%s%s %d%%", i ? ", " : "",
                            FormatMove(candidates[i].move, side), percent);
    // At 2032 of the 2048 bytes the list is cut short, which keeps a place for the closing
    // bracket.
    if (length >= sizeof text - 16) break;
  }
  std::snprintf(text + length, sizeof text - length, ")\n");
  PrintCommentary(COMMENT_TEXT, 0, 0, 0, 0, 0, text);
}

// The chosen move becomes the search's one-move result.
void PlayBookMove(Worker& w, Move move) {
  LineRecord& line = w.principal_line[1];
  line.path[1] = move;
  line.line_end = 1;
  line.line_source = 0;
  line.line_depth = 0;
}

// A search among the moves of list (count of them) with the book's short time.
int SearchAmong(Worker& w, const SearchLimits& outer, const Move* list, int count, int side) {
  // Works on a copy, so the caller's limits keep their own root moves for the real search. The
  // list must fit limits.root_moves.
  SearchLimits limits = outer;
  limits.kind = SEARCH_BOOK;
  std::memcpy(limits.root_moves, list, count * sizeof(Move));
  limits.root_move_count = count;
  limits.seed.line_depth = 0;
  return IterativeDeepen(w, side, limits);
}

}  // namespace

uint32_t BookRandomNumber() {
  uint32_t r = LaggedRandom();
  // Draws up to 12 further numbers depending on the clock, so the same generator state can lead to
  // different book moves. A clock value of 2550 gives 25 % 13 = 12 extra draws.
  for (uint32_t k = (ClockNow(1) / 100) % 13; k > 0; k--) r = LaggedRandom();
  return r;
}

// Returns 1 when a move has been played into principal_line[1] or a book search has run, and 0
// when the normal search has to find the move. The root moves are tried on the board one by one
// and looked up by key; the candidates found are then weighted, sorted, cut and chosen from, in an
// order that the later steps rely on.
int ProbeBook(Worker& w, Side side, const SearchLimits& limits) {
  // A Polyglot book the user named answers before the program's own book.
  if (const Move move = ProbePolyglotBook(w.pos, side, w.move_list_start[1], RootMoveCount(w), limits)) {
    PlayBookMove(w, move);
    return 1;
  }
  if (moves_since_book > 3) return 0;
  Position& pos = w.pos;
  const int index = BookCluster(pos.hash_key);
  // Saved before any move is made, since pos.hash_key changes with each one and BookKey needs the
  // parent's.
  const uint64_t parent = pos.hash_key;
  const Move* const root = w.move_list_start[1];
  const int root_count = RootMoveCount(w);
  const bool puzzling = limits.puzzle;

  // books.bin: the records of the root moves it holds.
  BookRecord overrides[BOOK_MAX_CANDIDATES];
  int override_count = 0;
  int books_records = 0;
  long offset = 0;
  if (books_file.file && ReadBookCluster(books_file, index, override_cluster, BOOK_CLUSTER_CAPACITY,
                                         &books_records, &offset) == BOOK_CLUSTER_READ) {
    for (int i = 0; i < root_count; i++) {
      // One root move that ends the book ends the probe for the whole position, whether or not the
      // books hold that move.
      if (!MakeBookMove(pos, root[i], side)) return 0;
      const BookRecord* found = FindKey(override_cluster, books_records, BookKey(parent, pos.hash_key, side));
      if (found && override_count < BOOK_MAX_CANDIDATES) overrides[override_count++] = *found;
      UndoMove(pos, 1, root[i], side);
    }
  }

  int records = 0;
  if (!book_file.file ||
      ReadBookCluster(book_file, index, cluster, BOOK_CLUSTER_CAPACITY, &records, &offset) != BOOK_CLUSTER_READ)
    return 0;
  for (int i = 0; i < override_count; i++) {
    // For a position in both books only the flags of books.bin are added, and the game counts stay
    // those of book.bin. Other records are appended, for which cluster has BOOK_MAX_CANDIDATES
    // extra places. The cast is allowed because cluster itself is not const.
    BookRecord* same = const_cast<BookRecord*>(FindKey(cluster, records, overrides[i].key));
    if (same) same->book_status |= overrides[i].book_status & (uint64_t{0xffff} << 48);
    else cluster[records++] = overrides[i];
  }
  // Learned results flag the moves that did badly or well.
  for (int i = 0; i < records; i++) {
    // These flags exist only in memory. A learned value of -800 or lower adds "?", which the
    // default masks reject; 1000 or higher adds "!", which they accept. A record never learned
    // decodes to 0 and gets neither.
    const int learned = BookLearnedValue(cluster[i].book_learn);
    if (learned < -799) cluster[i].book_status |= uint64_t{BOOK_FLAG_RARELY} << 48;
    if (learned > 999) cluster[i].book_status |= uint64_t{BOOK_FLAG_GOOD} << 48;
  }

  // Negated for Black so that a larger value is better for the side to move, as with the other
  // scores below.
  const int development_before = side ? DevelopmentScore(pos, w.eval, 1) : -DevelopmentScore(pos, w.eval, 1);
  int count = 0;
  long long total_games = 0;
  for (int i = 0; i < root_count; i++) {
    const Move move = root[i];
    if (!MakeBookMove(pos, move, side)) return 0;
    const BookRecord* record = FindKey(cluster, records, BookKey(parent, pos.hash_key, side));
    if (record) {
      // The slot is filled before the move is judged; it counts only once count is raised, so a
      // dropped move is overwritten by the next one.
      BookCandidate& c = candidates[count];
      c.move = move;
      c.flags = BookFlags(record->book_status);
      c.wins = side ? BookWhiteWins(record->book_status) : BookBlackWins(record->book_status);
      c.losses = side ? BookBlackWins(record->book_status) : BookWhiteWins(record->book_status);
      c.draws = BookDraws(record->book_status);
      // While guessing the opponent's reply, even a move that never won gets a share in a draw by
      // wins.
      if (puzzling) c.wins++;
      const bool accepted = c.flags & book_accept_flags;
      // An accepted flag saves a move from both tests. Flags "!" and "?" together are 10; masked
      // with the default accept flags they leave 8, so the move stays although "?" is rejected.
      const bool dropped = !puzzling && !accepted && ((c.flags & book_reject_flags) || c.wins == 0);
      if (!dropped) {
        c.learned = BookLearnedValue(record->book_learn);
        c.learn_count = BookLearnCount(record->book_learn);
        const int development = side ? DevelopmentScore(pos, w.eval, 2) : -DevelopmentScore(pos, w.eval, 2);
        c.development = Captured(move) ? 0 : development - development_before;
        // Material is taken out of the evaluation, leaving the positional part; the wide window is
        // there to get a full score.
        const int material = side ? pos.material_evaluation : -pos.material_evaluation;
        c.score = EvaluatePosition(pos, w.eval, 2, side, -999999, 999999) - material;
        // Summed before the cut-offs, so the percentages shown later are shares of the moves cut
        // as well, but not of the dropped ones.
        total_games += GamesOf(c);
        count++;
      }
    }
    UndoMove(pos, 1, move, side);
  }

  // Taken over the whole list, before cuts can remove the candidate with the smallest value.
  const int floor = BookLearnedFloor(candidates, count);
  BookWeights(candidates, count, book_select_mode);
  // The first cut compares with the most played move and spares heavy ones, so it needs this order
  // and the weights already set. The second cut needs the list sorted by weight; that sort is
  // stable, so of equal weights the more played comes first.
  SortBookByGames(candidates, count);
  count = CutRarelyPlayed(candidates, count, book_select_mode);
  if (count == 0) return 0;
  SortBookByWeight(candidates, count);
  count = CutUnlearned(candidates, count, book_select_mode);

  if (show_book_statistics) PrintStatistics(count, side, total_games);
  if (!puzzling) BookCommentary(count, side, total_games);
  int forced = 0;
  if (!puzzling) count = PreferFlaggedMoves(candidates, count, book_accept_flags, &forced);

  PrintMoveList("               book moves {", count, side);
  const int width = count < book_choice_width ? count : book_choice_width;
  if (show_book_statistics) PrintMoveList("               moves considered {", width > 0 ? width : 0, side);

  if (book_select_mode == 0 && !puzzling) {
    // In this mode the list is not empty here, since only mode 3 cuts by weight after the check
    // for 0; a width below 1 can come only from book_choice_width. candidates[0] is therefore a
    // real move.
    if (width < 1 || forced) {
      PlayBookMove(w, candidates[0].move);
      return 1;
    }
    Move best[BOOK_MAX_CANDIDATES];
    for (int i = 0; i < width; i++) best[i] = candidates[i].move;
    if (SearchAmong(w, limits, best, width, side) < -800) {
      // The search found the book's lines bad: the real search takes over, with
      // the whole root list again.
      BuildRootMoves(w, side);
      return 0;
    }
    return 1;
  }

  if (tournament_mode == 1 && puzzling && !auto232_enabled) {
    // While guessing the opponent's reply in a tournament, only moves outside the
    // book are considered.
    BuildRootMoves(w, side);
    Move others[BOOK_MAX_CANDIDATES];
    int other_count = 0;
    for (const Move* m = w.move_list_start[1]; m < w.move_list_start[2]; m++) {
      bool in_book = false;
      // "Book" here means the candidates that survived the cuts, so a rarely played book move that
      // was cut is searched along with the others.
      for (int i = 0; i < count && !in_book; i++) in_book = candidates[i].move == *m;
      if (!in_book) others[other_count++] = *m;
    }
    LogPrint(1, "               moves considered {only non-book moves}\n");
    // With fewer than two other moves there is nothing to compare, so the first book move is taken
    // as the expected reply.
    if (other_count < 2) PlayBookMove(w, candidates[0].move);
    else SearchAmong(w, limits, others, other_count, side);
    return 1;
  }

  // Reached with no width when the mode 3 cut removed all candidates or when book_choice_width is
  // 0 or less.
  if (width <= 0) return 0;
  const BookCandidate& chosen =
      candidates[PickBookMove(candidates, width, book_select_mode, floor, BookRandomNumber())];
  char flags[32];
  BookFlagText(chosen.flags & book_accept_flags, flags);
  LogPrint(2, "               book   0.0s    %3d%%   ",
           Percent(static_cast<long long>(chosen.wins) + chosen.draws, total_games));
  LogPrint(2, " %s%s\n", FormatMove(chosen.move, side), flags);
  PlayBookMove(w, chosen.move);
  return 1;
}
