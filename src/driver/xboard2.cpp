#include "driver/xboard2.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "board/attacks.h"
#include "board/legal_moves.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/repetition.h"
#include "driver/activity.h"
#include "driver/commands.h"
#include "driver/console_report.h"
#include "driver/front_end_output.h"
#include "driver/game_dialogue.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/search_start.h"
#include "driver/table_memory.h"
#include "driver/version.h"
#include "eval/score.h"
#include "platform/input.h"
#include "platform/text.h"
#include "search/control.h"
#include "search/report.h"
#include "search/root_line.h"
#include "search/strength.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/transposition.h"

namespace {

// Pongs held back while the program thinks on its own move.
constexpr int kHeldPongs = 16;
char held_pongs[kHeldPongs][ARGUMENT_SIZE];
int held_pong_count = 0;

// The front end sent a clock of some kind since protocol 2 began.
bool clock_given = false;
// The fixed time the program gives itself without a clock, and what it replaced.
constexpr int kNoClockMoveTime = 300;
int kept_fixed_move_time = 0;
bool no_clock_limit_set = false;
// The rating of the Elo option, which Limit Strength switches on and off.
int chosen_elo = LEAST_ELO;
// The program's move of the search that ended is withdrawn (force, new, result
// or setboard came while it searched).
bool move_withdrawn = false;
// The root moves the front end left out of the analysis ("exclude"), and the
// position they belong to: another position has none left out.
Move excluded[MAX_MOVES_PER_POSITION];
int excluded_count = 0;
uint64_t excluded_key = 0;

bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

void DropRestOfLine() {
  char rest[ARGUMENT_SIZE];
  RestOfLine(rest, sizeof rest);
}

void SendPong(const char* number) { ProtocolLine("pong %s", number); }

void DeclareFeatures() {
  ProtocolLine("feature done=0");
  ProtocolLine("feature myname=\"Marlix %s\" ping=1 setboard=1 usermove=1 san=0 colors=0 time=1 draw=1",
               kVersion);
  ProtocolLine(
      "feature sigint=0 sigterm=1 reuse=1 analyze=1 playother=1 memory=1 variants=\"normal\" name=1 smp=1");
  ProtocolLine("feature exclude=1");
  ProtocolLine("feature option=\"Style -combo %s%s /// %s%s\"", search_style == STYLE_MODERN ? "*" : "",
               SearchStyleName(STYLE_MODERN), search_style == STYLE_CLASSIC ? "*" : "",
               SearchStyleName(STYLE_CLASSIC));
  ProtocolLine("feature option=\"MultiPV -spin %d 1 %d\"", analysis_lines, MAX_ROOT_LINES);
  ProtocolLine("feature option=\"Limit Strength -check %d\"", strength_elo ? 1 : 0);
  ProtocolLine("feature option=\"Elo -spin %d %d %d\"", strength_elo ? strength_elo : chosen_elo, LEAST_ELO,
               MOST_ELO);
  ProtocolLine("feature debug=1 done=1");
}

// Tokens that may be a move the front end meant: coordinates or algebraic text.
bool LooksLikeMove(const char* token) {
  const size_t length = std::strlen(token);
  if (length < 2 || length > 7) return false;
  if (!std::strncmp(token, "O-O", 3) || !std::strncmp(token, "0-0", 3)) return true;
  bool has_square = false;
  for (size_t i = 0; i + 1 < length; i++) {
    if (token[i] >= 'a' && token[i] <= 'h' && token[i + 1] >= '1' && token[i + 1] <= '8') has_square = true;
  }
  return has_square;
}

int LegalMoveCount(Side side) {
  Move moves[MAX_MOVES_PER_POSITION];
  return GenLegalMoves(BoardState, 0, side, moves);
}

// Neither side can mate: bare kings, a single minor piece, or bishops that all
// stand on squares of one colour.
bool InsufficientMaterial() {
  const BoardStateRecord& b = BoardState;
  if (b.w_pawn | b.b_pawn | b.w_rook | b.b_rook | b.w_queen | b.b_queen) return false;
  const Bitboard knights = b.w_knight | b.b_knight;
  const Bitboard bishops = b.w_bishop | b.b_bishop;
  if (__builtin_popcountll(knights | bishops) <= 1) return true;
  if (knights) return false;
  // Squares are bit 63 - s; a square is light when rank + file is odd.
  Bitboard light = 0;
  for (int s = 0; s < 64; s++) {
    if (((s >> 3) + (s & 7)) % 2 == 1) light |= 1ULL << (63 - s);
  }
  return (bishops & light) == 0 || (bishops & ~light) == 0;
}

// The score in the protocol's units: centipawns, mates as 100000 + the mating
// side's moves. The mated position lies 2k plies from the root (ply 1) when the
// root side mates with its k-th move, 2k + 1 when the other side does: k is half
// the plies either way, whichever side the score is shown for.
int ProtocolScore(int value) {
  if (value > MATE_BOUND) return 100000 + (MATE - value) / 2;
  if (value < -MATE_BOUND) return -100000 - (MATE + value) / 2;
  return value / 10;
}

// The line without the marks of the console ("<HT>", "<EGTB>") and its lead blank.
void PlainLine(const char* text, char* out, size_t size) {
  while (*text == ' ') text++;
  std::snprintf(out, size, "%s", text);
  for (const char* mark : {" <HT>", " <EGTB>"}) {
    if (char* found = std::strstr(out, mark)) *found = '\0';
  }
}

int Memory() {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  const long megabytes = std::strtol(argument, nullptr, 10);
  if (megabytes < 1) {
    ProtocolLine("Error (memory must be at least 1 MB): memory %s", argument);
    return COMMAND_DONE;
  }
  // A table size change under a running search would wreck it.
  if (think_active || ponder_active) return COMMAND_REFUSED;
  if (!FitTablesWithin(static_cast<uint64_t>(megabytes) << 20))
    ProtocolLine("Error (not enough memory): memory %s", argument);
  // A comment line: the front end keeps it in its log and acts on nothing.
  ProtocolLine("# hash tables use %s", TableMegabytesText());
  return COMMAND_DONE;
}

int Cores() {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  char* end = nullptr;
  const long cores = std::strtol(argument, &end, 10);
  if (end == argument || *end || cores < 1) {
    ProtocolLine("Error (cores must be at least 1): cores %s", argument);
    return COMMAND_DONE;
  }
  // The helpers are made or ended between searches only.
  if (think_active || ponder_active) return COMMAND_REFUSED;
  SetSearchThreads(static_cast<int>(std::min<long>(cores, MAX_SEARCH_THREADS)));
  return COMMAND_DONE;
}

int Setboard() {
  if (think_active || ponder_active) return COMMAND_REFUSED;
  char text[ARGUMENT_SIZE];
  RestOfLine(text, sizeof text);
  if (!SetUpPosition(text)) {
    ProtocolLine("tellusererror Illegal position");
    return COMMAND_DONE;
  }
  KeepFenCounters(text);
  return COMMAND_DONE;
}

// "option NAME=VALUE": the options the features offered.
int Option() {
  char line[ARGUMENT_SIZE];
  RestOfLine(line, sizeof line);
  char* text = line;
  while (*text == ' ') text++;
  char* value = std::strchr(text, '=');
  if (!value) {
    ProtocolLine("Error (option needs NAME=VALUE): option %s", text);
    return COMMAND_DONE;
  }
  *value++ = '\0';
  long number = 0;
  if (Equal(text, "Style")) {
    const int style = SearchStyleFromName(value);
    if (style < 0) ProtocolLine("Error (no such style): option Style=%s", value);
    else search_style = style;
  } else if (Equal(text, "MultiPV")) {
    if (ReadWholeNumber(value, 1, MAX_ROOT_LINES, &number)) analysis_lines = static_cast<int>(number);
    else ProtocolLine("Error (MultiPV must be 1 to %d): option MultiPV=%s", MAX_ROOT_LINES, value);
  } else if (Equal(text, "Limit Strength")) {
    if (ReadWholeNumber(value, 0, 1, &number)) strength_elo = number ? chosen_elo : 0;
    else ProtocolLine("Error (Limit Strength must be 0 or 1): option Limit Strength=%s", value);
  } else if (Equal(text, "Elo")) {
    if (ReadWholeNumber(value, LEAST_ELO, MOST_ELO, &number)) {
      chosen_elo = static_cast<int>(number);
      if (strength_elo) strength_elo = chosen_elo;
    } else {
      ProtocolLine("Error (Elo must be %d to %d): option Elo=%s", LEAST_ELO, MOST_ELO, value);
    }
  } else {
    ProtocolLine("Error (unknown option): option %s=%s", text, value);
  }
  return COMMAND_DONE;
}

// "exclude MOVE", "include MOVE", "exclude all", "include all": which root moves
// the analysis leaves out; it starts again with them.
int ExcludeOrInclude(bool exclude) {
  char text[ARGUMENT_SIZE];
  NextArgument(text, sizeof text);
  if (analysis_active && ponder_active) return COMMAND_REFUSED;
  if (excluded_key != BoardState.hash_key) excluded_count = 0;
  excluded_key = BoardState.hash_key;
  if (Equal(text, "all")) {
    excluded_count = exclude ? GenLegalMoves(BoardState, 0, side_to_move, excluded) : 0;
    return COMMAND_DONE;
  }
  const Move move = ParseMove(text, side_to_move, 1);
  if (!move || !IsCoordinateTextOf(text, move)) {
    ProtocolLine("Illegal move: %s", text);
    return COMMAND_DONE;
  }
  Move* const end = excluded + excluded_count;
  Move* const at = std::find(excluded, end, move);
  if (exclude && at == end) excluded[excluded_count++] = move;
  else if (!exclude && at != end) {
    *at = end[-1];
    excluded_count--;
  }
  return COMMAND_DONE;
}

// An analysis searches the legal moves not left out.
void RestrictAnalysis(SearchLimits& limits) {
  if (!analysis_active || excluded_count == 0 || excluded_key != BoardState.hash_key) return;
  Move moves[MAX_MOVES_PER_POSITION];
  const int count = GenLegalMoves(BoardState, 0, side_to_move, moves);
  limits.kind = SEARCH_PREPARED_ROOT;
  limits.root_move_count = 0;
  for (int i = 0; i < count; i++)
    if (std::find(excluded, excluded + excluded_count, moves[i]) == excluded + excluded_count)
      limits.root_moves[limits.root_move_count++] = moves[i];
}

// The commands that end the program's own search without its move.
bool StopsThinking(const char* line) {
  char word[ARGUMENT_SIZE];
  std::snprintf(word, sizeof word, "%s", line);
  word[std::strcspn(word, " =")] = '\0';
  if (!Equal(word, "force") && !Equal(word, "new") && !Equal(word, "setboard")) return false;
  move_withdrawn = true;
  return true;
}

}  // namespace

namespace {

// The thinking line of protocol 2, for the types it shows.
void ThinkingLineOf(int type, int depth, int time, int value, int flag, const char* text) {
  if (type != COMMENT_ITERATION && type != COMMENT_NEW_BEST && type != COMMENT_FAIL_LOW) return;
  char line[LINE_TEXT_SIZE];
  PlainLine(text, line, sizeof line);
  // A bound, not a score: the root move alone, marked as the protocol asks ("!"
  // for a fail high, "?" for a fail low) in a word of its own, so that a reader
  // of the line still finds the move.
  const char* bound = "";
  if (flag) {
    line[std::strcspn(line, "!")] = '\0';
    bound = type == COMMENT_FAIL_LOW ? " ?" : " !";
  }
  // The end of an iteration repeats the new best move's line when nothing changed
  // since: the front end has it already.
  static int shown_depth = -1;
  static int shown_score = 0;
  static uint64_t shown_nodes = 0;
  static char shown_line[LINE_TEXT_SIZE] = "";
  const int score = ProtocolScore(value);
  const uint64_t nodes = SearchNodes();
  // (A count that fell is a new search.)
  const bool repeated = !flag && depth == shown_depth && score == shown_score && nodes >= shown_nodes &&
                        !std::strcmp(line, shown_line);
  shown_depth = flag ? -1 : depth;
  shown_score = score;
  shown_nodes = nodes;
  std::snprintf(shown_line, sizeof shown_line, "%s", line);
  if (type == COMMENT_ITERATION && repeated) return;
  ProtocolLine("%d %d %d %llu %s%s", depth, score, time, static_cast<unsigned long long>(nodes), line, bound);
}

// The console's text still goes to the log; with "post" the front end gets the
// protocol's thinking lines instead of the console's, fail lows included.
class Xboard2Reporter : public ConsoleReporter {
 public:
  void Notice(const char* text) override { ProtocolLine("telluser %s", text); }

 protected:
  bool ShowsBounds() const override { return post_mode != 0; }
  void ThinkingLine(int type, int depth, int time, int value, unsigned int, int flag,
                    const char* text) override {
    if (post_mode) ThinkingLineOf(type, depth, time, value, flag, text);
  }
};

Xboard2Reporter xboard2_reporter;

}  // namespace

namespace {

void Xboard2Ping(const char* number) {
  if (think_active && held_pong_count < kHeldPongs) {
    std::snprintf(held_pongs[held_pong_count++], sizeof held_pongs[0], "%s", number);
    return;
  }
  SendPong(number);
}

int Xboard2Command(const char* word) {
  char argument[ARGUMENT_SIZE];
  if (Equal(word, "accepted") || Equal(word, "rejected")) {
    DropRestOfLine();
    return COMMAND_DONE;
  }
  if (Equal(word, "ping")) {
    NextArgument(argument, sizeof argument);
    Xboard2Ping(argument);
    return COMMAND_DONE;
  }
  if (Equal(word, "usermove")) return NOT_A_COMMAND;  // the loops read the move themselves
  if (Equal(word, "result")) {
    // The game is over; the front end says how. A search stops, without a move.
    DropRestOfLine();
    game_over = 1;
    if (think_active) move_withdrawn = true;
    if (ponder_active || think_active) AbandonSearch();
    return COMMAND_DONE;
  }
  // "new" ends a depth limit as well.
  if (Equal(word, "new")) {
    fixed_depth = 0;
    return NOT_A_COMMAND;  // the command table starts the new game
  }
  if (Equal(word, "option")) return Option();
  if (Equal(word, "exclude") || Equal(word, "include")) return ExcludeOrInclude(word[0] == 'e');
  if (Equal(word, "ics")) {
    DropRestOfLine();  // the server's name: no server dialogue follows from it
    return COMMAND_DONE;
  }
  if (Equal(word, "name")) {
    // The whole line is the name; the command table's "name" then takes it inline.
    if (HasInlineArgument()) return NOT_A_COMMAND;
    RestOfLine(argument, sizeof argument);
    const char* name = argument;
    while (*name == ' ') name++;
    ExecuteCommandFormatted("name=%s", name);
    return COMMAND_DONE;
  }
  if (Equal(word, "computer")) {
    TreatOpponentAsProgram();
    return COMMAND_DONE;
  }
  if (Equal(word, "random") || Equal(word, "draw")) return COMMAND_DONE;
  if (Equal(word, "hard") || Equal(word, "easy")) {
    ponder_enabled = word[0] == 'h';
    if (!ponder_enabled && ponder_active) AbandonSearch();
    return COMMAND_DONE;
  }
  if (Equal(word, "playother")) {
    // The program takes the side not to move: it answers the next move.
    if (think_active || ponder_active) return COMMAND_REFUSED;
    ClearPonderState();
    force_mode = 0;
    return COMMAND_DONE;
  }
  if (Equal(word, "memory")) return Memory();
  if (Equal(word, "cores")) return Cores();
  if (Equal(word, "setboard")) return Setboard();
  if (Equal(word, "level") || Equal(word, "time") || Equal(word, "otim")) {
    clock_given = true;
    return NOT_A_COMMAND;  // the command table sets it
  }
  // "st" sets the time of every move; "st 0" (or less) sets none, and the
  // program still moves within the time it gives itself without a clock.
  if (Equal(word, "st")) return NOT_A_COMMAND;
  if (Equal(word, "nps")) {
    RestOfLine(argument, sizeof argument);
    ProtocolLine("Error (not supported): nps %s", argument);
    return COMMAND_DONE;
  }
  if (Equal(word, "variant")) {
    RestOfLine(argument, sizeof argument);
    if (!Equal(argument, "normal")) ProtocolLine("Error (not supported): variant %s", argument);
    return COMMAND_DONE;
  }
  if (Equal(word, "hint")) {
    if (std::strcmp(ponder_san, "none") != 0) ProtocolLine("Hint: %s", ponder_san);
    return COMMAND_DONE;
  }
  if (Equal(word, "protover")) return CommandProtover();
  // Words of the protocol this program does not act on.
  if (Equal(word, "bk") || Equal(word, "pause") || Equal(word, "resume") || Equal(word, "egtpath")) {
    RestOfLine(argument, sizeof argument);
    ProtocolLine("Error (not supported): %s", word);
    return COMMAND_DONE;
  }
  return NOT_A_COMMAND;
}

void ReportNoMove(const char* token, bool was_user_move, bool drop_line) {
  if (Equal(token, "?") || Equal(token, ".")) return;  // a move-now or status request that came late
  if (was_user_move || LooksLikeMove(token)) {
    ProtocolLine("Illegal move: %s", token);
    return;
  }
  ProtocolLine("Error (unknown command): %s", token);
  if (drop_line) DropRestOfLine();
}

void SendHeldPongs() {
  for (int i = 0; i < held_pong_count; i++) SendPong(held_pongs[i]);
  held_pong_count = 0;
}

bool ReportXboard2Result() {
  const Side side = side_to_move;
  const char* result = nullptr;
  if (LegalMoveCount(side) == 0) {
    if (InCheck(BoardState, side)) result = side == WHITE ? "0-1 {Black mates}" : "1-0 {White mates}";
    else result = "1/2-1/2 {Stalemate}";
  } else if (ply_state[0].fifty_count >= 100) {
    result = "1/2-1/2 {50 move rule}";
  } else if (InsufficientMaterial()) {
    result = "1/2-1/2 {Insufficient material}";
  } else {
    int occurrences = 0;
    for (int i = 0; i < repetition_fill[side]; i++)
      occurrences += repetition_keys[side][i] == BoardState.hash_key;
    if (occurrences >= 3) result = "1/2-1/2 {Draw by repetition}";
  }
  if (!result) return false;
  ProtocolLine("%s", result);
  game_over = 1;
  return true;
}

void Xboard2Status() {
  // The search that polls its input runs on the first worker.
  const Worker& w = MainWorker();
  int left = 0;
  for (int i = 0; i < RootMoveCount(w); i++) left += !w.root_started[i];
  ProtocolLine("stat01: %u %llu %d %d %d %s", SearchElapsed(), static_cast<unsigned long long>(SearchNodes()),
               w.current_iteration, left, RootMoveCount(w),
               w.ply_move[1] ? ProtocolMoveText(w.ply_move[1]) : "");
}

void Xboard2SearchLimits(bool starting) {
  if (starting) {
    if (clock_given || fixed_move_time) return;
    kept_fixed_move_time = fixed_move_time;
    fixed_move_time = kNoClockMoveTime;
    no_clock_limit_set = true;
  } else if (no_clock_limit_set) {
    fixed_move_time = kept_fixed_move_time;
    no_clock_limit_set = false;
  }
  // The only legal move and the book's are scored by a short search of their own.
  if (!starting && post_mode && !move_withdrawn && PlayedUnsearched(last_search))
    ScorePlayedMove(side_to_move, last_search.line.path[1], fixed_depth);
}

// Protocol 2's side of the game loop and of the input read during a search.
class Xboard2Dialogue : public GameDialogue {
 public:
  int Command(const char* word) override { return Xboard2Command(word); }
  bool IsMoveWord(const char* token) const override { return Equal(token, "usermove"); }
  bool ReadNamedMove(char* token, size_t size) override { return ReadToken(command_source, token, size) != 0; }
  bool NoMove(const char* token, bool named, bool drop_line) override {
    ReportNoMove(token, named, drop_line);
    return true;
  }
  bool AnnounceMove(Move move) override {
    ProtocolLine("move %s", ProtocolMoveText(move));
    return true;
  }
  void OwnSearchStarts() override { Xboard2SearchLimits(true); }
  void OwnSearchEnds() override { Xboard2SearchLimits(false); }
  bool ClaimResult() override { return ReportXboard2Result(); }
  void TurnEnds() override {
    move_withdrawn = false;
    SendHeldPongs();
  }
  bool Announce(const char* text) override {
    ProtocolLine("%s", text);
    return true;
  }
  bool EndsWithItsInput() const override { return true; }
  bool StripMoveWord(char* line) override {
    if (std::strncmp(line, "usermove ", 9) != 0) return false;
    std::memmove(line, line + 9, std::strlen(line + 9) + 1);
    return true;
  }
  bool Status() override {
    Xboard2Status();
    return true;
  }
  bool Refused(const char* line) override {
    ProtocolLine("Error (command not legal now): %s", line);
    return true;
  }
  bool StopsOwnSearch(const char* line) override { return StopsThinking(line); }
  bool MoveWithdrawn() const override { return move_withdrawn; }
  void RestrictSearch(SearchLimits& limits) override { RestrictAnalysis(limits); }
};

Xboard2Dialogue xboard2_dialogue;

}  // namespace

int CommandProtover() {
  char argument[ARGUMENT_SIZE];
  RestOfLine(argument, sizeof argument);
  if (std::atoi(argument) < 2) {
    ReleaseStartupOutput();
    return COMMAND_DONE;
  }
  xboard_protocol = 2;
  // No byte of the console's behaviour is at stake here: the stronger style plays.
  search_style = STYLE_MODERN;
  DropStartupOutput();
  TakeOverStandardOutput();
  xboard2_reporter.SetForm(xboard_mode, ics_mode);
  InstallReporter(&xboard2_reporter);
  InstallDialogue(&xboard2_dialogue);
  clock_given = false;
  DeclareFeatures();
  return COMMAND_DONE;
}
