#include "driver/annotate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "driver/commands.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/pgn.h"
#include "driver/search_start.h"
#include "driver/version.h"
#include "eval/phase.h"
#include "eval/score.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/time_text.h"
#include "platform/written_file.h"
#include "search/iterate.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/root_line.h"
#include "search/search_state.h"
#include "search/transposition.h"

namespace {

// The answers of the dialogue.
struct AnnotationSettings {
  char colors[ARGUMENT_SIZE];
  int first_move;
  int last_move;
  int margin;         // 1/1000 pawn
  int time_per_move;  // hundredths of a second
  int alternatives;   // |n| best moves searched; n < 0 lists all of them
};

// One searched line and its score.
struct ScoredLine {
  LineRecord line;
  int score;
};

constexpr int kNotFound = -999999;  // the played score before the played move is searched

Move FirstMove(const LineRecord& line) { return line.line_end >= 1 ? line.path[1] : 0; }

// The next move of the game file; tags are passed over. False at the end.
bool NextMoveText(FILE* game, char* buffer, size_t size) {
  for (;;) {
    switch (NextPgnItem(game, buffer, size)) {
      case PGN_END:
      case PGN_RESULT: return false;
      case PGN_TAG: continue;
      case PGN_MOVE: return true;
    }
  }
}

// Answers beyond these mean the same as these, and keep sums of scores and
// times in range.
constexpr double kMostPawns = 1000;
constexpr double kMostSeconds = 1000000;

// The value kept within -most..most; a value that is no number counts as 0.
double Bounded(double value, double most) {
  if (std::isnan(value)) return 0;
  return value < -most ? -most : value > most ? most : value;
}

// Reads one answer; false at the end of the input.
bool ReadAnswer(const char* prompt, char* answer) {
  LogPrint(0, "%s", prompt);
  return NextArgument(answer, ARGUMENT_SIZE) && answer[0];
}

bool AskSettings(AnnotationSettings* settings) {
  char answer[ARGUMENT_SIZE];
  // The end of the input before the last answer leaves nothing to do.
  if (!ReadAnswer("\ncolor(s): ", settings->colors)) return false;
  if (!ReadAnswer("\nstarting move number or range: ", answer)) return false;
  settings->first_move = 1;
  settings->last_move = 999;
  if (std::sscanf(answer, "%d-%d", &settings->first_move, &settings->last_move) < 1) {
    LogPrint(0, "annotate: \"%s\" is no move number, starting at move 1\n", answer);
  }
  if (!ReadAnswer("\nannotation margin: ", answer)) return false;
  settings->margin = static_cast<int>(std::lround(Bounded(std::atof(answer), kMostPawns) * 1000));
  if (!ReadAnswer("\ntime per move: ", answer)) return false;
  const double seconds = Bounded(std::atof(answer), kMostSeconds);
  settings->time_per_move = static_cast<int>(std::lround(seconds * 100));
  settings->alternatives = 1;
  char count[ARGUMENT_SIZE];
  if (PeekArgument(count, sizeof count) && count[0]) {
    const int n = static_cast<int>(Bounded(std::strtol(count, nullptr, 10), MAX_MOVES_PER_POSITION));
    if (n != 0) settings->alternatives = n;
  }
  if (settings->time_per_move < 1) {
    // No time limit would leave each search to the game clocks.
    LogPrint(0, "annotate: the time per move must be at least 0.01 seconds\n");
    return false;
  }
  return true;
}

void WriteHeader(FILE* out, const AnnotationSettings& settings) {
  WritePgnTags(out, tag_date, tag_result);
  std::fprintf(out, "[Annotator \"Marlix v%s\"]\n", kVersion);
  const char* colors = settings.colors;
  if (!std::strcmp(colors, "bw") || !std::strcmp(colors, "wb"))
    std::fprintf(out, "{annotating both black and white moves.}\n");
  else if (std::strchr(colors, 'b')) std::fprintf(out, "{annotating only black moves.}\n");
  else if (std::strchr(colors, 'w')) std::fprintf(out, "{annotating only white moves.}\n");
  std::fprintf(out, "{using a scoring margin of %s pawns.}\n", FormatScore(settings.margin));
  std::fprintf(out, "{search time limit is %s}\n\n", FormatTime(static_cast<uint32_t>(settings.time_per_move)));
}

// Writes a line from the current position as "{depth:score moves}".
void WriteLine(FILE* out, const char* label, const ScoredLine& scored, Side side) {
  // The moves are rendered by the root-line writer, from the root position.
  char text[LINE_TEXT_SIZE];
  RootLineText(BoardState, side, scored.line, text);
  std::fprintf(out, "                {%s%d:%s%s}\n", label, scored.line.line_depth, FormatScore(scored.score),
               text);
}

// The root list the searches of one move share: each search takes it in the
// order the one before left it, less the moves found before.
Move root_list[MAX_MOVES_PER_POSITION];
int root_count = 0;

// A search of the root list; the result line is kept in result.
void SearchRoot(Side side, ScoredLine* result) {
  ply_state[1] = ply_state[0];
  WipeHashTables();
  SearchLimits limits = GameSearchLimits();
  limits.kind = SEARCH_PREPARED_ROOT;
  std::memcpy(limits.root_moves, root_list, root_count * sizeof(Move));
  limits.root_move_count = root_count;
  const SearchResult& found = SearchGame(side, limits);
  result->score = found.score;
  result->line = found.line;
  root_count = LastRootMoves(root_list);
}

// A fresh root list of side's legal moves, ordered as the search orders them.
void PrepareRoot(Side side) {
  ply_state[1] = ply_state[0];
  root_count = OrderedRootMoves(BoardState, side, GameSearchLimits(), root_list);
}

bool RemoveRootMove(Move move) {
  for (int i = 0; i < root_count; i++) {
    if (root_list[i] != move) continue;
    for (int j = i + 1; j < root_count; j++) root_list[j - 1] = root_list[j];
    root_count--;
    return true;
  }
  return false;
}

// What one annotated move found: the best lines, and the played move's line.
struct MoveAnalysis {
  ScoredLine best[MAX_MOVES_PER_POSITION];
  int searched;
  ScoredLine played;
};

// Searches the best moves one after another, each search without the moves
// found before it, then the played move when it was not among them.
void AnalyseMove(Side side, Move played, const AnnotationSettings& settings, MoveAnalysis* analysis) {
  const int time = settings.time_per_move;
  const int wanted = std::abs(settings.alternatives);
  last_line.line_end = 0;
  last_line.line_depth = 0;
  think_active = 1;
  PrepareRoot(side);
  fixed_move_time = time;
  fixed_depth = 0;
  analysis->searched = 0;
  analysis->played.score = kNotFound;
  bool played_found = false;
  for (int i = 0; i < wanted && root_count > 0; i++) {
    if (i > 0) {
      fixed_move_time = 3 * time;
      fixed_depth = analysis->best[0].line.line_depth;
    }
    LogPrint(0, "\n              Searching all legal moves.");
    LogPrint(0, "----------------------------------\n");
    ScoredLine& line = analysis->best[i];
    SearchRoot(side, &line);
    analysis->searched = i + 1;
    const Move first = FirstMove(line.line);
    if (first == played) {
      analysis->played = line;
      played_found = true;
    }
    // A search that ended without a move leaves nothing to take away.
    if (!first || !RemoveRootMove(first)) break;
    if (settings.alternatives > 0 && line.score < analysis->played.score + settings.margin) break;
  }
  if (!played_found) {
    LogPrint(0, "\n              Searching only the move played in game.");
    LogPrint(0, "--------------------\n");
    forced_root_move = played;
    fixed_depth = analysis->searched ? analysis->best[0].line.line_depth : 0;
    fixed_move_time = fixed_depth ? 3 * time : time;
    // The list the searches above reduced is built afresh around the played move.
    PrepareRoot(side);
    SearchRoot(side, &analysis->played);
    fixed_depth = 0;
    forced_root_move = 0;
    fixed_move_time = time;
  }
  think_active = 0;
}

bool WorthComment(Move played, const AnnotationSettings& settings, const MoveAnalysis& analysis) {
  const ScoredLine& played_line = analysis.played;
  if (analysis.searched == 0 || played_line.line.line_depth <= 1 || played_line.line.line_end == 0)
    return false;
  if (played_line.score + settings.margin >= analysis.best[0].score) return false;
  return FirstMove(analysis.best[0].line) != played || settings.margin < 0 || settings.alternatives != 1;
}

// Searches the moves a brace comment right after the played move suggests, each
// alone, in the position before the played move.
void SearchSuggestions(FILE* game, FILE* out, Side side, int reference_depth,
                       const AnnotationSettings& settings, bool* comment_after_white) {
  int c = ReadChar(game);
  while (c != EOF && std::isspace(c)) c = ReadChar(game);
  if (c != '{') {
    if (c != EOF) std::ungetc(c, game);
    return;
  }
  char token[ARGUMENT_SIZE];
  // A move named again is not searched again, so a comment costs at most one
  // search per legal move.
  Move searched[MAX_MOVES_PER_POSITION];
  int searched_count = 0;
  while (NextCommentWord(game, token, sizeof token)) {
    char text[ARGUMENT_SIZE];
    MoveText(token, text, sizeof text);
    const Move move = LooksLikeMove(text) ? ParseMove(text, side, 1) : 0;
    if (!move || std::find(searched, searched + searched_count, move) != searched + searched_count) continue;
    if (searched_count < MAX_MOVES_PER_POSITION) searched[searched_count++] = move;
    LogPrint(0, "\n              Searching only the move suggested.");
    LogPrint(0, "--------------------\n");
    think_active = 1;
    forced_root_move = move;
    fixed_move_time = 3 * settings.time_per_move;
    fixed_depth = reference_depth;
    last_line.line_end = 0;
    last_line.line_depth = 0;
    PrepareRoot(side);
    ScoredLine suggested;
    SearchRoot(side, &suggested);
    forced_root_move = 0;
    fixed_depth = 0;
    fixed_move_time = settings.time_per_move;
    think_active = 0;
    if (suggested.line.line_depth <= 1 || suggested.line.line_end == 0) continue;
    if (side && !*comment_after_white) {
      std::fputc('\n', out);
      *comment_after_white = true;
    }
    WriteLine(out, "suggested ", suggested, side);
  }
}

void Replay(FILE* game, FILE* out, const AnnotationSettings& settings) {
  static MoveAnalysis analysis;
  bool comment_after_white = false;
  char text[ARGUMENT_SIZE];
  while (full_move_number <= settings.last_move && NextMoveText(game, text, sizeof text)) {
    const int side = side_to_move;
    const Move played = ParseMove(text, side, 1);
    if (!played) continue;
    char san[ARGUMENT_SIZE];
    std::snprintf(san, sizeof san, "%s", FormatMove(played, side));
    LogPrint(0, "%s(%d): %s\n", side ? "White" : "Black", full_move_number, san);
    WriteGameSlot(full_move_number, side, san);
    if (side) {
      std::fprintf(out, "%3d.%6s", full_move_number, san);
      comment_after_white = false;
    } else if (comment_after_white) {
      std::fprintf(out, "%3d.%s%6s\n", full_move_number, "   ...", san);
    } else {
      std::fprintf(out, "%6s\n", san);
    }
    const bool chosen_side = std::strchr(settings.colors, side ? 'w' : 'b') != nullptr;
    int reference_depth = 0;
    if (full_move_number >= settings.first_move && chosen_side) {
      AnalyseMove(side, played, settings, &analysis);
      reference_depth = analysis.searched ? analysis.best[0].line.line_depth : 0;
      if (WorthComment(played, settings, analysis)) {
        if (side) {
          std::fputc('\n', out);
          comment_after_white = true;
        }
        WriteLine(out, "", analysis.played, side);
        for (int i = 0; i < analysis.searched; i++) {
          if (FirstMove(analysis.best[i].line) != played) WriteLine(out, "", analysis.best[i], side);
        }
      }
    }
    SearchSuggestions(game, out, side, reference_depth, settings, &comment_after_white);
    PlayGameMove(BoardState, played, side);
    side_to_move = !side;
    if (!side) full_move_number++;
  }
}

}  // namespace

void AnnotateGame() {
  char name[ARGUMENT_SIZE];
  LogPrint(0, "\nannotate filename: ");
  NextArgument(name, sizeof name);
  FILE* game = name[0] ? std::fopen(name, "r") : nullptr;
  if (!game) {
    LogProblem("unable to open %s for input\n", name);
    return;
  }
  ExecuteCommandFormatted("read=%s", name);
  char output_name[ARGUMENT_SIZE + 8];
  std::snprintf(output_name, sizeof output_name, "%s.can", name);
  ReplacedFile file;
  FILE* out = BeginReplacement(file, output_name);
  if (!out) {
    LogProblem("unable to open %s for output\n", output_name);
    std::fclose(game);
    return;
  }
  AnnotationSettings settings{};
  if (!AskSettings(&settings)) {
    LogPrint(0, "annotate: nothing annotated\n");
    std::fclose(game);
    AbandonReplacement(file);
    return;
  }
  const int saved_fixed_draw_score = fixed_draw_score;
  fixed_draw_score = 1;
  annotation_active = 1;
  ponder_completed = 0;
  expected_reply = 0;
  last_line.line_end = 0;
  last_line.line_depth = 0;
  SetUpGameStart();
  WriteHeader(out, settings);
  Replay(game, out, settings);
  std::fprintf(out, "\n");
  std::fclose(game);
  CloseWrittenFile(file, output_name);
  fixed_move_time = 0;
  fixed_draw_score = saved_fixed_draw_score;
  annotation_active = 0;
}

int CommandAnnotate(const char*) {
  AnnotateGame();
  return COMMAND_DONE;
}
