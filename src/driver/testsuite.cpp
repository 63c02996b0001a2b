#include "driver/testsuite.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "board/fen.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "book/book.h"
#include "driver/globals.h"
#include "driver/search_start.h"
#include "eval/evaluate.h"
#include "eval/phase.h"
#include "platform/input.h"
#include "platform/output.h"
#include "search/iterate.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/transposition.h"

int early_exit_count = 99;

namespace {

// The solution moves of the position being searched.
SolutionRule solutions;

constexpr const char* kFrame = "======================================================================\n";
constexpr size_t kTitleRead = 80;  // characters of a title line kept
constexpr int kTitleShown = 65;    // characters of it shown in the frame

void PrintTitle(FILE* suite) {
  char line[kTitleRead + 1];
  if (!ReadLine(suite, line, sizeof line)) line[0] = '\0';
  const char* title = line;
  while (*title == ' ' || *title == '\t') title++;
  LogPrint(0, "%s", kFrame);
  LogPrint(0, "! %-65.*s  !\n", kTitleShown, title);
  LogPrint(0, "%s", kFrame);
}

void SetUpPosition(FILE* suite) {
  char line[256];
  if (!ReadLine(suite, line, sizeof line)) line[0] = '\0';
  LoadFenText(line, 0);
}

// Fills the solution moves from the rest of the solution line. The whole line is
// taken at once, so blanks after the last move cannot pull in the next line.
void ReadSolutions(FILE* suite) {
  char line[256];
  if (!ReadLine(suite, line, sizeof line)) line[0] = '\0';
  solutions = SolutionRule{};
  LogPrint(0, "solution ");
  for (char* text = std::strtok(line, " \t"); text; text = std::strtok(nullptr, " \t")) {
    size_t length = std::strlen(text);
    // The last mark decides: '?' lists wrong moves, '!' right ones.
    if (length && (text[length - 1] == '?' || text[length - 1] == '!'))
      solutions.avoid = text[length - 1] == '?';
    while (length && (text[length - 1] == '?' || text[length - 1] == '!')) text[--length] = '\0';
    const Move move = ParseMove(text, side_to_move, 1);
    if (!move || solutions.count >= MAX_SOLUTION_MOVES) continue;
    solutions.moves[solutions.count++] = move;
    LogPrint(0, "%d. %s%s", solutions.count, FormatMove(move, side_to_move), solutions.avoid ? "? " : " ");
  }
  LogPrint(0, "\n");
}

bool IsListed(Move move) {
  for (int i = 0; i < solutions.count; i++)
    if (solutions.moves[i] == move) return true;
  return false;
}

// Searches the position as if it were the program's move and scores the choice.
void SearchPosition(SuiteTotals* totals) {
  WipeHashTables();
  last_line.line_end = 0;
  last_line.line_depth = 0;
  ply_state[1] = ply_state[0];
  EvalState& eval = MainWorker().eval;
  eval.max_king_swing = 1000;
  eval.max_piece_swing = 1000;
  think_active = 1;
  SearchLimits limits = GameSearchLimits();
  limits.solutions = solutions;
  limits.solutions.early_exit = early_exit_count;
  const SearchResult& result = SearchGame(side_to_move, limits);
  think_active = 0;
  totals->nodes += result.nodes;
  totals->depth_total += result.depth;
  totals->time_total += result.end_time - result.start_time;
  // A position without a legal move has no chosen move and is never solved.
  const Move chosen = result.line.line_end >= 1 ? result.line.path[1] : 0;
  const bool solved = chosen && (solutions.avoid ? !IsListed(chosen) : IsListed(chosen));
  if (solved) totals->right++;
  else totals->wrong++;
  LogPrint(0, solved ? "----------------------> solution correct.\n"
                     : "----------------------> solution incorrect.\n");
}

void PrintSummary(const SuiteTotals& totals) {
  const int searched = totals.right + totals.wrong;
  // A run that searched nothing reports zeros rather than dividing by zero.
  const int divisor = searched ? searched : 1;
  const double speed =
      totals.time_total ? std::round(100.0 * static_cast<double>(totals.nodes) / totals.time_total) : 0;
  LogPrint(0, "\n\n\n");
  LogPrint(0, "test results summary:\n\n");
  LogPrint(0, "total positions searched..........%10d\n", searched);
  LogPrint(0, "number right......................%10d\n", totals.right);
  LogPrint(0, "number wrong......................%10d\n", totals.wrong);
  LogPrint(0, "percentage right..................%10d\n", 100 * totals.right / divisor);
  LogPrint(0, "percentage wrong..................%10d\n", 100 * totals.wrong / divisor);
  LogPrint(0, "total nodes searched..............%10llu\n", static_cast<unsigned long long>(totals.nodes));
  LogPrint(0, "average search depth..............%10.1f\n", static_cast<double>(totals.depth_total) / divisor);
  LogPrint(0, "nodes per second..................%10.0f\n", speed);
}

}  // namespace

SuiteTotals RunTestSuite(FILE* suite) {
  SuiteTotals totals{};
  const int saved_fixed_draw_score = fixed_draw_score;
  // No contempt: a draw is worth the plain draw score while the suite runs.
  fixed_draw_score = 1;
  test_mode = 1;
  // The opening book is closed so that no position is answered from it.
  CloseBookFiles();
  solutions = SolutionRule{};
  char token[256];
  while (ReadToken(suite, token, sizeof token)) {
    if (!std::strcmp(token, "end")) break;
    if (!std::strcmp(token, "title")) PrintTitle(suite);
    else if (!std::strcmp(token, "setboard")) SetUpPosition(suite);
    else if (!std::strcmp(token, "solution")) {
      ReadSolutions(suite);
      SearchPosition(&totals);
    }
  }
  PrintSummary(totals);
  fixed_draw_score = saved_fixed_draw_score;
  early_exit_count = 99;
  test_mode = 0;
  solutions = SolutionRule{};
  return totals;
}
