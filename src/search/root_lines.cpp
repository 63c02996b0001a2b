/*
 * Runs the root search once per wanted line in each iteration, every pass leaving out the root
 * moves that head the earlier lines. Results gather in the worker's found array, are sorted into
 * its order array, and that ranking then seeds the next iteration's windows and root move order.
 * Setup has to come first, because the passes rely on its counts and on an empty ranking;
 * reporting only reads the ranking.
 */
#include "search/root_lines.h"

#include <algorithm>
#include <cstring>

#include "search/iterate.h"
#include "search/report.h"
#include "search/root.h"
#include "search/root_line.h"
#include "search/style.h"

void PrepareRootLines(Worker& w, const SearchLimits& limits, int wanted) {
  RootLines& lines = w.lines;
  int movable = RootMoveCount(w);
  if (limits.only_move > 0) movable = 1;
  else if (limits.only_move < 0) movable--;
  lines.count = std::clamp(std::max(limits.lines, wanted), 1, std::min(movable, MAX_ROOT_LINES));
  lines.shown = std::clamp(limits.lines, 1, lines.count);
  lines.index = 0;
  lines.ranked = 0;
}

namespace {

// What the best line's search leaves in the worker, which the other lines' searches change.
struct BestLineState {
  LineRecord line;
  int root_score;
  int last_search_score;
  int fail_high_flag;
  int fail_low_flag;
  int obvious_move;
  LineRecord best_line;
  int best_score;
  int best_depth;

  explicit BestLineState(const Worker& w)
      : line(w.principal_line[1]),
        root_score(w.root_score),
        last_search_score(w.last_search_score),
        fail_high_flag(w.fail_high_flag),
        fail_low_flag(w.fail_low_flag),
        obvious_move(w.obvious_move),
        best_line(w.best_line),
        best_score(w.best_score),
        best_depth(w.best_depth) {}
  void Restore(Worker& w) const {
    w.principal_line[1] = line;
    w.root_score = root_score;
    w.last_search_score = last_search_score;
    w.fail_high_flag = fail_high_flag;
    w.fail_low_flag = fail_low_flag;
    w.obvious_move = obvious_move;
    w.best_line = best_line;
    w.best_score = best_score;
    w.best_depth = best_depth;
  }
};

bool Heads(const RankedLine* lines, int count, Move move) {
  for (int i = 0; i < count; i++)
    if (lines[i].line.path[1] == move) return true;
  return false;
}

// The lines this iteration found, ranked, then those of the last ranking that
// it did not reach (a stopped search), each root move heading one line at most.
void RankLines(RootLines& lines, int found) {
  RankedLine* const now = lines.found;
  std::stable_sort(now, now + found,
                   [](const RankedLine& a, const RankedLine& b) { return a.score > b.score; });
  int count = found;
  for (int i = 0; i < lines.ranked && count < lines.count; i++)
    if (!Heads(now, count, lines.order[i].line.path[1])) now[count++] = lines.order[i];
  std::copy(now, now + count, lines.order);
  lines.ranked = count;
}

// The root list in the order of the ranking, the other moves after them as they stood.
void OrderRootByRank(Worker& w) {
  Move* const list = w.move_list_start[1];
  const int count = RootMoveCount(w);
  int placed = 0;
  for (int r = 0; r < w.lines.ranked; r++) {
    const Move move = w.lines.order[r].line.path[1];
    Move* at = std::find(list + placed, list + count, move);
    if (at == list + count) continue;
    // Rotating shifts the skipped moves down one place without reordering them: a b c d with c
    // then a ranked becomes c a b d.
    std::rotate(list + placed, at, at + 1);
    placed++;
  }
}

}  // namespace

int SearchRootLines(Worker& w, Side side) {
  RootLines& lines = w.lines;
  const SearchStyle& style = *w.style;
  lines.index = 0;
  int value = SearchIteration(w, side);
  int found = 0;
  if (!Stopped(w)) {
    lines.found[found++] = RankedLine{w.principal_line[1], value, w.current_iteration};
    const BestLineState best(w);
    for (int k = 1; k < lines.count; k++) {
      lines.index = k;
      // The window of each line is opened around its score of the last iteration.
      if (k < lines.ranked && lines.order[k].depth > 0) {
        // root_score starts equal to the window's low edge; root move selection compares the two
        // to tell that the first move has not raised the score.
        w.root_window_low = w.root_score = lines.order[k].score - style.first_window;
        w.root_window_high = lines.order[k].score + style.first_window;
      } else {
        w.root_window_low = w.root_score = -MATE - 1;
        w.root_window_high = MATE + 1;
      }
      const int v = SearchIteration(w, side);
      // The interrupted pass is dropped before it is recorded, so RankLines can fill its place
      // from the last ranking.
      if (Stopped(w)) break;
      const LineRecord& line = w.principal_line[1];
      if (line.line_end < 1 || HeadsEarlierLine(w, line.path[1])) break;
      lines.found[found++] = RankedLine{line, v, w.current_iteration};
    }
    lines.index = 0;
    // The fail flags and obvious_move keep these restored values; the line and score fields are
    // set again below from the top of the ranking.
    best.Restore(w);
  }
  if (found == 0) return value;
  RankLines(lines, found);
  OrderRootByRank(w);
  // A later line may have scored above the first: the ranking's best stands.
  const RankedLine& top = lines.order[0];
  w.principal_line[1] = top.line;
  w.last_search_score = w.root_score = top.score;
  w.best_line = top.line;
  w.best_score = top.score;
  w.best_depth = top.depth;
  return top.score;
}

void ReportRootLines(Worker& w, Side side) {
  const RootLines& lines = w.lines;
  const LineRecord kept = w.principal_line[1];
  char text[LINE_TEXT_SIZE];
  const int shown = std::min(lines.shown, lines.ranked);
  for (int r = 0; r < shown; r++) {
    const RankedLine& ranked = lines.order[r];
    w.principal_line[1] = ranked.line;
    // The text is built from principal_line[1], hence the swap above. Only rank 0 writes to
    // line_text, so later lines cannot overwrite it.
    BuildRootLineText(w, side, false, true, r == 0 ? w.line_text : text);
    RootReport report =
        RootReportOf(w, ranked.score, side, 0, ranked.line.path[1], r == 0 ? w.line_text : text);
    report.depth = ranked.depth;
    // Ranks count from 1, and a line reported alone gets 0.
    report.rank = shown > 1 ? r + 1 : 0;
    Reporter().IterationEnds(report);
  }
  w.principal_line[1] = kept;
}
