#include "driver/uci.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <strings.h>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "book/book.h"
#include "book/polyglot_book.h"
#include "driver/bench.h"
#include "driver/clock_text.h"
#include "driver/commands.h"
#include "driver/console_report.h"
#include "driver/data_folder.h"
#include "driver/front_end_output.h"
#include "driver/game_dialogue.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/network_commands.h"
#include "driver/search_start.h"
#include "driver/startup.h"
#include "driver/table_memory.h"
#include "driver/version.h"
#include "eval/score.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/pin.h"
#include "search/control.h"
#include "search/iterate.h"
#include "search/report.h"
#include "search/root_line.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/transposition.h"

namespace {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Options.
constexpr int kDefaultHashMb = 16;
constexpr int kLeastHashMb = 1;
constexpr int kMostHashMb = 65536;
constexpr int kDefaultOverheadMs = 30;
constexpr int kMostOverheadMs = 5000;
// Clock left, beyond the move overhead, below which a move is answered at once.
constexpr long kNearlyOutOfTimeMs = 100;
int move_overhead_ms = kDefaultOverheadMs;
bool write_logs = false;
bool own_book = false;
// The folder of the book files; empty until the dialogue starts with the
// program's book folder.
char book_path[MAX_PATH_LENGTH + 1] = "";
std::string polyglot_file;  // the BookFile option: a Polyglot book, "" for none

// The search that "go" started.
struct GoState {
  bool searching;       // a search for "go" runs
  bool waits_for_stop;  // "go infinite" or "go ponder": no bestmove before stop or ponderhit
  bool stopped;         // "stop" (or "ponderhit" for a ponder search) arrived
  bool reported;        // an info line of this search was sent
};
GoState go = {};
// A line that arrived during a search and waits for it to end. Lines are read
// whole, however long: a position line carries the whole game.
std::string deferred_line;

bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Splits the next blank-separated word off *rest.
const char* NextWord(char** rest) {
  char* p = *rest;
  while (*p == ' ' || *p == '\t') p++;
  if (!*p) {
    *rest = p;
    return nullptr;
  }
  char* start = p;
  while (*p && *p != ' ' && *p != '\t') p++;
  if (*p) *p++ = '\0';
  *rest = p;
  return start;
}

void Identify() {
  ProtocolLine("id name Marlix %s", kVersion);
  ProtocolLine("id author the Marlix developers");
  ProtocolLine("option name Hash type spin default %d min %d max %d", kDefaultHashMb, kLeastHashMb,
               kMostHashMb);
  ProtocolLine("option name Clear Hash type button");
  ProtocolLine("option name Ponder type check default false");
  ProtocolLine("option name Move Overhead type spin default %d min 0 max %d", kDefaultOverheadMs,
               kMostOverheadMs);
  ProtocolLine("option name Threads type spin default 1 min 1 max %d", MAX_SEARCH_THREADS);
  ProtocolLine("option name Log type check default false");
  ProtocolLine("option name OwnBook type check default false");
  ProtocolLine("option name Book Path type string default %s", book_path);
  ProtocolLine("option name BookFile type string default <empty>");
  ProtocolLine("option name Best Book Move type check default false");
  ProtocolLine("option name Style type combo default %s var %s var %s", SearchStyleName(search_style),
               SearchStyleName(STYLE_CLASSIC), SearchStyleName(STYLE_MODERN));
  ProtocolLine("option name EvalFile type string default %s", BUILTIN_NETWORK_NAME);
  ProtocolLine("uciok");
}

// The book plays the first moves only when the front end asks for it; a
// Polyglot book named by BookFile answers before book.bin.
void UseOwnBook() {
  CloseBookFiles();
  ClosePolyglotBook();
  if (own_book && !OpenBookFiles(book_path)) ProtocolLine("info string no book.bin in %s", book_path);
  std::string problem;
  if (own_book && !polyglot_file.empty() && !OpenPolyglotBook(polyglot_file, &problem))
    ProtocolLine("info string BookFile refused: %s", problem.c_str());
}

void SetOption(char* rest) {
  // "name <words> value <words>": both may hold blanks.
  const char* word = NextWord(&rest);
  if (!word || !Equal(word, "name")) return;
  char name[ARGUMENT_SIZE] = "";
  char* value = std::strstr(rest, " value ");
  if (value) {
    *value = '\0';
    value += 7;
    while (*value == ' ') value++;
  } else if (const size_t length = std::strlen(rest); length >= 6 && Equal(rest + length - 6, " value")) {
    // "value" ending the line: an empty string.
    rest[length - 6] = '\0';
    value = rest + length;
  }
  std::snprintf(name, sizeof name, "%s", rest);
  for (char* end = name + std::strlen(name); end > name && end[-1] == ' ';) *--end = '\0';
  char* start = name;
  while (*start == ' ') start++;
  auto is = [&](const char* option) { return strcasecmp(start, option) == 0; };
  if (is("Hash") && value) {
    const long mb = std::clamp<long>(std::strtol(value, nullptr, 10), kLeastHashMb, kMostHashMb);
    if (!FitTablesWithin(static_cast<uint64_t>(mb) << 20)) {
      ProtocolLine("info string not enough memory for %ld MB of tables", mb);
      FitTablesWithin(static_cast<uint64_t>(kLeastHashMb) << 20);
    }
    ProtocolLine("info string hash tables use %s", TableMegabytesText());
  } else if (is("Clear Hash")) {
    WipeHashTables();
  } else if (is("Ponder") && value) {
    ponder_enabled = strcasecmp(value, "true") == 0;
  } else if (is("Move Overhead") && value) {
    move_overhead_ms = std::clamp<int>(std::atoi(value), 0, kMostOverheadMs);
  } else if (is("OwnBook") && value) {
    own_book = strcasecmp(value, "true") == 0;
    UseOwnBook();
  } else if (is("Book Path") && value) {
    // A name cut short would be another folder: one too long is refused.
    if (std::strlen(value) > static_cast<size_t>(MAX_PATH_LENGTH) || !value[0]) {
      ProtocolLine("info string Book Path must have 1 to %d characters; it stays %s", MAX_PATH_LENGTH,
                   book_path);
      return;
    }
    std::snprintf(book_path, sizeof book_path, "%s", value);
    UseOwnBook();
  } else if (is("BookFile")) {
    polyglot_file = value && !Equal(value, "<empty>") ? value : "";
    UseOwnBook();
  } else if (is("Best Book Move") && value) {
    polyglot_best_move = strcasecmp(value, "true") == 0;
  } else if (is("Style") && value) {
    const int style = SearchStyleFromName(value);
    if (style < 0) ProtocolLine("info string %s is not a search style (classic or modern)", value);
    else search_style = style;
  } else if (is("EvalFile") && value) {
    char text[2 * ARGUMENT_SIZE + 200];
    ChooseNetwork(value, text, sizeof text);
    ProtocolLine("info string %s", text);
  } else if (is("Threads") && value) {
    SetSearchThreads(std::clamp<int>(std::atoi(value), 1, MAX_SEARCH_THREADS));
  } else if (is("Log") && value) {
    const bool wanted = strcasecmp(value, "true") == 0;
    if (wanted && !write_logs) {
      ChooseFreeLogNumber();
      OpenLogFiles("w", "w+");
    } else if (!wanted && write_logs) {
      CloseLogFiles();
    }
    write_logs = wanted;
  } else {
    ProtocolLine("info string no such option: %s", start);
  }
}

void SetPosition(char* rest) {
  const char* word = NextWord(&rest);
  if (!word) return;
  char fen[ARGUMENT_SIZE];
  char* moves = std::strstr(rest, "moves");
  if (moves) *moves = '\0';
  if (Equal(word, "startpos")) {
    std::snprintf(fen, sizeof fen, "%s", kStartFen);
  } else if (Equal(word, "fen")) {
    std::snprintf(fen, sizeof fen, "%s", rest);
  } else {
    ProtocolLine("info string position needs startpos or fen");
    return;
  }
  if (!SetUpPosition(fen)) {
    ProtocolLine("info string illegal position: %s", fen);
    SetUpPosition(kStartFen);
    return;
  }
  KeepFenCounters(fen);
  if (!moves) return;
  char* list = moves + 5;
  while (const char* text = NextWord(&list)) {
    const Move move = ParseMove(text, side_to_move, 1);
    if (!move) {
      ProtocolLine("info string illegal move: %s", text);
      return;
    }
    RecordAndPlay(move, side_to_move);
    side_to_move = !side_to_move;
    if (side_to_move) full_move_number++;
  }
}

// The legal moves named after "searchmoves" become the root list of limits.
bool PrepareRootMoves(char* names, Side side, SearchLimits* limits) {
  Move* const start = limits->root_moves;
  Move* end = start;
  while (const char* text = NextWord(&names)) {
    const Move move = ParseMove(text, side, 1);
    if (move && std::find(start, end, move) == end) *end++ = move;
  }
  limits->root_move_count = static_cast<int>(end - start);
  return end != start;
}

Move PonderMove(const LineRecord& line, Move best, Side side) {
  if (line.line_end < 2) return 0;
  const Move reply = line.path[2];
  ply_state[1] = ply_state[0];
  DoMove(BoardState, 1, best, side);
  bool legal = false;
  if (IsMoveValid(BoardState, 2, !side, reply)) {
    DoMove(BoardState, 2, reply, !side);
    legal = !InCheck(BoardState, !side);
    UndoMove(BoardState, 2, reply, !side);
  }
  UndoMove(BoardState, 1, best, side);
  return legal ? reply : 0;
}

// Waits for the "stop" or "ponderhit" that releases the bestmove of an endless search.
void WaitForStop();
void HandleLine(char* line);

void ReportBestMove(Side side, const LineRecord& line) {
  const Move best = line.line_end >= 1 ? line.path[1] : 0;
  if (!best) {
    ProtocolLine("bestmove 0000");
    return;
  }
  // A search that ends before its first iteration (one legal move, a book
  // move) still tells the front end its line, as a UCI engine is expected to.
  if (!go.reported)
    ProtocolLine("info depth 0 score cp %d pv %s", last_search_score / 10, ProtocolMoveText(best));
  const Move reply = PonderMove(line, best, side);
  char text[8];
  std::snprintf(text, sizeof text, "%s", ProtocolMoveText(best));
  if (reply) ProtocolLine("bestmove %s ponder %s", text, ProtocolMoveText(reply));
  else ProtocolLine("bestmove %s", text);
}

void Go(char* rest) {
  const Side side = side_to_move;
  // A clock that has run out (a front end may send it below zero) is still a clock.
  constexpr long kNoClock = std::numeric_limits<long>::min();
  long wtime = kNoClock, btime = kNoClock, winc = 0, binc = 0, movestogo = 0, depth = 0, nodes = 0, mate = 0,
       movetime = 0;
  bool infinite = false, ponder = false;
  char* searchmoves = nullptr;
  while (const char* word = NextWord(&rest)) {
    auto number = [&]() {
      const char* value = NextWord(&rest);
      return value ? std::strtol(value, nullptr, 10) : 0L;
    };
    if (Equal(word, "wtime")) wtime = number();
    else if (Equal(word, "btime")) btime = number();
    else if (Equal(word, "winc")) winc = number();
    else if (Equal(word, "binc")) binc = number();
    else if (Equal(word, "movestogo")) movestogo = number();
    else if (Equal(word, "depth")) depth = number();
    else if (Equal(word, "nodes")) nodes = number();
    else if (Equal(word, "mate")) mate = number();
    else if (Equal(word, "movetime")) movetime = number();
    else if (Equal(word, "infinite")) infinite = true;
    else if (Equal(word, "ponder")) ponder = true;
    else if (Equal(word, "searchmoves")) {
      searchmoves = rest;
      break;
    }
  }
  const long own_ms = side ? wtime : btime;
  const long other_ms = side ? btime : wtime;
  const bool clock = own_ms != kNoClock;
  // Without any limit the search runs until "stop".
  if (!clock && !depth && !nodes && !mate && !movetime) infinite = true;

  // Milliseconds become the clock's hundredths here, once.
  auto hundredths = [](long ms) {
    return static_cast<int>(std::clamp<long>(ms, 0, 10L * MOST_CLOCK_HUNDREDTHS) / 10);
  };
  if (clock) {
    // Both clocks lose the overhead, so that equal clocks still compare equal
    // (a clock behind the other's shortens the move).
    own_clock = hundredths(own_ms - move_overhead_ms);
    opponent_clock = other_ms != kNoClock ? hundredths(other_ms - move_overhead_ms) : own_clock;
    clock_increment = hundredths(side ? winc : binc);
    if (movestogo > 0) {
      sudden_death_mode = 0;
      control_moves = moves_to_control = static_cast<int>(std::min<long>(movestogo, 1000));
      control_time = own_clock;
    } else {
      sudden_death_mode = 1;
      control_moves = moves_to_control = 1000;
    }
  }
  int search_depth = static_cast<int>(std::clamp<long>(depth > 0 ? depth : mate > 0 ? 2 * mate : 0, 0, 60));
  // The shortest move the clock rules time is a hundredth of a second, all of a
  // fast game's increment, and the pipe and the scheduler add to it: with the
  // clock nearly empty, a search one ply deep answers at once, so that the
  // increments fill the clock again instead of it running out.
  if (clock && !movetime && !infinite && !ponder && own_ms - move_overhead_ms < kNearlyOutOfTimeMs)
    search_depth = 1;
  if (!clock && !movetime) {
    // Depth, node and mate limits alone: no clock stops the search.
    own_clock = opponent_clock = 1 << 30;
    clock_increment = 0;
    sudden_death_mode = 1;
  }
  go = {true, infinite || ponder, false, false};

  // Every search starts afresh: the positions of a UCI game come one by one.
  last_line.line_end = 0;
  last_line.line_depth = 0;
  ClearPonderState();
  if (go.waits_for_stop) ponder_active = 1;
  else think_active = 1;
  SearchLimits limits = GameSearchLimits();
  limits.depth = search_depth;
  limits.move_time = movetime > 0 ? std::max(1, hundredths(movetime - move_overhead_ms)) : 0;
  limits.nodes = nodes > 0 ? static_cast<uint64_t>(nodes) : 0;
  if (searchmoves && PrepareRootMoves(searchmoves, side, &limits)) limits.kind = SEARCH_PREPARED_ROOT;
  const SearchResult& result = SearchGame(side, limits);
  think_active = 0;
  ponder_active = 0;
  forced_root_move = 0;
  go.searching = false;
  if (go.waits_for_stop && !go.stopped) WaitForStop();
  ReportBestMove(side, result.line);
  go = {};
  if (!deferred_line.empty()) {
    std::string line;
    line.swap(deferred_line);
    HandleLine(line.data());
  }
}

[[noreturn]] void Quit() {
  ExecuteCommand("end");
  std::exit(0);
}

void RunBenchHere() { RunBench(BENCH_DEPTH); }
// The values print at the console's verbosity, which a UCI dialogue turns down.
void ShowStaticValues() {
  const Pin<int> verbose(verbose_level, 1);
  PrintStaticValues();
}
void ShowPosition() {
  ExecuteCommand("display");
  ExecuteCommand("savepos");
}

void HandleLine(char* line) {
  char* rest = line;
  const char* word = NextWord(&rest);
  if (!word) return;
  if (Equal(word, "uci")) Identify();
  else if (Equal(word, "isready")) ProtocolLine("readyok");
  else if (Equal(word, "setoption")) SetOption(rest);
  else if (Equal(word, "ucinewgame")) {
    WipeHashTables();
    SetUpPosition(kStartFen);
  } else if (Equal(word, "position")) SetPosition(rest);
  else if (Equal(word, "go")) Go(rest);
  else if (Equal(word, "stop") || Equal(word, "ponderhit") || Equal(word, "debug") || Equal(word, "register")) {
    // Nothing runs that they could act on; debug output and registration are not needed.
  } else if (Equal(word, "quit")) Quit();
  else if (Equal(word, "bench")) WithFrontEndOutput(RunBenchHere);
  else if (Equal(word, "d")) WithFrontEndOutput(ShowPosition);
  else if (Equal(word, "eval")) WithFrontEndOutput(ShowStaticValues);
  else ProtocolLine("info string unknown command: %s", word);
}

void WaitForStop() {
  std::string line;
  while (!go.stopped) {
    if (!ReadWholeLine(command_source, &line)) EndForFrontEnd();
    const std::string copy = line;
    char* rest = line.data();
    const char* word = NextWord(&rest);
    if (!word) continue;
    if (Equal(word, "stop") || Equal(word, "ponderhit")) go.stopped = true;
    else if (Equal(word, "isready")) ProtocolLine("readyok");
    else if (Equal(word, "quit")) Quit();
    else if (Equal(word, "debug") || Equal(word, "register")) continue;
    else {
      // A front end that starts anything else ends the search it began.
      deferred_line = copy;
      go.stopped = true;
    }
  }
}

// UCI's "info" line of a root report: the root move failing high (or the first
// one failing low) alone, else the principal variation.
void SendInfo(const RootReport& r) {
  char score[32];
  const int value = r.shown_score;
  if (value > MATE_BOUND) std::snprintf(score, sizeof score, "mate %d", (MATE - value + 1) / 2);
  else if (value < -MATE_BOUND) std::snprintf(score, sizeof score, "mate -%d", (MATE + value) / 2);
  else std::snprintf(score, sizeof score, "cp %d", value / 10);
  const char* bound = r.bound > 0 ? " lowerbound" : r.bound < 0 ? " upperbound" : "";
  char pv[LINE_TEXT_SIZE] = "";
  if (r.bound) {
    std::snprintf(pv, sizeof pv, "%s", ProtocolMoveText(r.move));
  } else {
    for (int ply = 1; ply <= r.line->line_end; ply++) {
      const size_t used = std::strlen(pv);
      std::snprintf(pv + used, sizeof pv - used, "%s%s", ply > 1 ? " " : "",
                    ProtocolMoveText(r.line->path[ply]));
    }
  }
  const uint64_t nodes = r.nodes;
  const uint64_t ms = std::max<uint64_t>(1, 10ULL * r.elapsed);
  go.reported = true;
  // The deepest node of this iteration, in plies from the root (ply 1); never
  // less than the depth itself.
  const int seldepth = std::max<int>(r.depth, r.selective_depth - 1);
  ProtocolLine("info depth %d seldepth %d score %s%s nodes %llu nps %llu time %llu hashfull %d pv %s", r.depth,
               seldepth, score, bound, static_cast<unsigned long long>(nodes),
               static_cast<unsigned long long>(nodes * 1000 / ms), static_cast<unsigned long long>(ms),
               r.hashfull, pv);
}

// The console's text still goes to the log; the front end gets "info" lines for
// every root report (it shows bounds too).
class UciReporter : public ConsoleReporter {
 public:
  void NewBest(const RootReport& r) override {
    ConsoleReporter::NewBest(r);
    if (r.shown && !puzzle_active) SendInfo(r);
  }
  void FailHigh(const RootReport& r) override {
    ConsoleReporter::FailHigh(r);
    if (!puzzle_active) SendInfo(r);
  }
  void FailLow(const RootReport& r) override {
    ConsoleReporter::FailLow(r);
    if (!puzzle_active) SendInfo(r);
  }
  void IterationEnds(const RootReport& r) override {
    ConsoleReporter::IterationEnds(r);
    if (!puzzle_active) SendInfo(r);
  }
  void Notice(const char* text) override { ProtocolLine("info string %s", text); }

 protected:
  bool ShowsBounds() const override { return true; }
  void ThinkingLine(int, int, int, int, unsigned int, int, const char*) override {}
};

UciReporter uci_reporter;

// While a search runs: "stop", "ponderhit", "isready" and "quit" act at once;
// anything else waits for the search to end.
void UciSearchInput() {
  static std::string line;
  while (InputPending(command_source)) {
    if (!ReadWholeLine(command_source, &line)) EndForFrontEnd();
    const std::string copy = line;
    char* rest = line.data();
    const char* word = NextWord(&rest);
    if (!word) continue;
    if (Equal(word, "isready")) {
      ProtocolLine("readyok");
    } else if (Equal(word, "stop")) {
      go.stopped = true;
      StopSearchNow();
    } else if (Equal(word, "ponderhit")) {
      if (!ponder_active || !go.waits_for_stop) continue;
      // The move pondered was played: the search goes on as the program's own,
      // its clock counted from now.
      ponder_active = 0;
      think_active = 1;
      go.waits_for_stop = false;
      PonderHitSearch();
    } else if (Equal(word, "quit")) {
      Quit();
    } else if (Equal(word, "debug") || Equal(word, "register")) {
      continue;
    } else {
      deferred_line = copy;
      go.stopped = true;
      AbandonSearch();
      return;
    }
  }
}

// UCI reads the input of a running search itself.
class UciDialogue : public GameDialogue {
 public:
  bool ReadSearchInput() override {
    UciSearchInput();
    return true;
  }
  bool EndsWithItsInput() const override { return true; }
};

UciDialogue uci_dialogue;

// identify: answer the "uci" that started the dialogue.
[[noreturn]] void UciLoop(bool identify) {
  uci_mode = 1;
  xboard_mode = ics_mode = 0;
  xboard_protocol = 1;
  verbose_level = 0;
  resign_threshold = 0;
  ponder_enabled = 0;
  // Every iteration and every new best move is reported, however small the search.
  noise_nodes = 0;
  TakeOverStandardOutput();
  InstallReporter(&uci_reporter);
  InstallDialogue(&uci_dialogue);
  if (!book_path[0]) std::snprintf(book_path, sizeof book_path, "%s", book_directory);
  UseOwnBook();
  if (!FitTablesWithin(static_cast<uint64_t>(kDefaultHashMb) << 20))
    FitTablesWithin(static_cast<uint64_t>(kLeastHashMb) << 20);
  SetUpPosition(kStartFen);
  if (identify) Identify();
  std::string line;
  for (;;) {
    if (!ReadWholeLine(command_source, &line)) Quit();
    HandleLine(line.data());
  }
}

}  // namespace

int CommandUci(const char*) {
  // The console prompt before the word ends its line: the dialogue starts on a
  // line of its own. Start-up text still held is no part of the dialogue.
  if (StartupOutputHeld()) DropStartupOutput();
  else std::printf("\n");
  // A UCI front end starts engines in its own folder, where the files of a
  // normal start are not wanted.
  RemoveUntouchedStartupFiles();
  command_source = stdin;
  UciLoop(true);
}

void RunUciFromCommandLine() {
  UseDataFolderWhereNeeded();
  StartupWithoutFiles();
  UciLoop(false);
}
