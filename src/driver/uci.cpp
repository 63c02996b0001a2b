#include "driver/uci.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <strings.h>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "book/book.h"
#include "driver/bench.h"
#include "driver/commands.h"
#include "driver/front_end_output.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/network_commands.h"
#include "driver/startup.h"
#include "driver/table_memory.h"
#include "driver/version.h"
#include "eval/score.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/pin.h"
#include "search/commentary.h"
#include "search/iterate.h"
#include "search/search_output.h"
#include "search/style.h"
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
char book_path[MAX_PATH_LENGTH + 1] = ".";

// The search that "go" started.
struct GoState {
  bool searching;       // a search for "go" runs
  bool waits_for_stop;  // "go infinite" or "go ponder": no bestmove before stop or ponderhit
  bool stopped;         // "stop" (or "ponderhit" for a ponder search) arrived
  bool reported;        // an info line of this search was sent
};
GoState go = {};
// A position line carries the whole game: up to a few thousand characters.
constexpr size_t kLineSize = 16384;
// A line that arrived during a search and waits for it to end.
char deferred_line[kLineSize] = "";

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
  ProtocolLine("option name Threads type spin default 1 min 1 max 1");
  ProtocolLine("option name Log type check default false");
  ProtocolLine("option name OwnBook type check default false");
  ProtocolLine("option name Book Path type string default %s", book_path);
  ProtocolLine("option name Style type combo default %s var %s var %s", SearchStyleName(search_style),
               SearchStyleName(STYLE_CLASSIC), SearchStyleName(STYLE_MODERN));
  ProtocolLine("option name EvalFile type string default %s", BUILTIN_NETWORK_NAME);
  ProtocolLine("uciok");
}

// The book plays the first moves only when the front end asks for it.
void UseOwnBook() {
  CloseBookFiles();
  if (own_book && !OpenBookFiles(book_path)) ProtocolLine("info string no book.bin in %s", book_path);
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
    std::snprintf(book_path, sizeof book_path, "%s", value);
    UseOwnBook();
  } else if (is("Style") && value) {
    const int style = SearchStyleFromName(value);
    if (style < 0) ProtocolLine("info string %s is not a search style (classic or modern)", value);
    else search_style = style;
  } else if (is("EvalFile") && value) {
    char text[2 * ARGUMENT_SIZE + 200];
    ChooseNetwork(value, text, sizeof text);
    ProtocolLine("info string %s", text);
  } else if (is("Threads")) {
    // One thread is all there is.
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

// The legal moves named after "searchmoves" become the root list.
bool PrepareRootMoves(char* names, Side side) {
  ply_state[1] = ply_state[0];
  Move* const start = move_list_start[1];
  Move* end = start;
  while (const char* text = NextWord(&names)) {
    const Move move = ParseMove(text, side, 1);
    if (move && std::find(start, end, move) == end) *end++ = move;
  }
  move_list_start[2] = end;
  return end != start;
}

Move PonderMove(Move best, Side side) {
  const LineRecord& line = principal_line[0];
  if (line.line_end < 2) return 0;
  const Move reply = line.path[2];
  ply_state[1] = ply_state[0];
  DoMove(1, best, side);
  bool legal = false;
  if (IsMoveValid(2, !side, reply)) {
    DoMove(2, reply, !side);
    legal = !InCheck(!side);
    UndoMove(2, reply, !side);
  }
  UndoMove(1, best, side);
  return legal ? reply : 0;
}

// Waits for the "stop" or "ponderhit" that releases the bestmove of an endless search.
void WaitForStop();
void HandleLine(char* line);

void ReportBestMove(Side side) {
  const LineRecord& line = principal_line[0];
  const Move best = line.line_end >= 1 ? line.path[1] : 0;
  if (!best) {
    ProtocolLine("bestmove 0000");
    return;
  }
  // A search that ends before its first iteration (one legal move, a book
  // move) still tells the front end its line, as a UCI engine is expected to.
  if (!go.reported)
    ProtocolLine("info depth 0 score cp %d pv %s", last_search_score / 10, ProtocolMoveText(best));
  const Move reply = PonderMove(best, side);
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

  const int kept_depth = fixed_depth;
  const int kept_time = fixed_move_time;
  // Milliseconds become the clock's hundredths here, once.
  auto hundredths = [](long ms) { return static_cast<int>(std::clamp<long>(ms, 0, 1L << 30) / 10); };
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
  fixed_depth = static_cast<int>(std::clamp<long>(depth > 0 ? depth : mate > 0 ? 2 * mate : 0, 0, 60));
  // The shortest move the clock rules time is a hundredth of a second, all of a
  // fast game's increment, and the pipe and the scheduler add to it: with the
  // clock nearly empty, a search one ply deep answers at once, so that the
  // increments fill the clock again instead of it running out.
  if (clock && !movetime && !infinite && !ponder && own_ms - move_overhead_ms < kNearlyOutOfTimeMs)
    fixed_depth = 1;
  fixed_move_time = movetime > 0 ? std::max(1, hundredths(movetime - move_overhead_ms)) : 0;
  if (!clock && !movetime) {
    // Depth, node and mate limits alone: no clock stops the search.
    own_clock = opponent_clock = 1 << 30;
    clock_increment = 0;
    sudden_death_mode = 1;
  }
  go = {true, infinite || ponder, false, false};
  node_limit = nodes > 0 ? static_cast<uint64_t>(nodes) : 0;

  // Every search starts afresh: the positions of a UCI game come one by one.
  last_line.line_end = 0;
  last_line.line_depth = 0;
  principal_line[0].line_end = 0;
  ClearPonderState();
  const bool prepared = searchmoves && PrepareRootMoves(searchmoves, side);
  if (go.waits_for_stop) ponder_active = 1;
  else think_active = 1;
  IterativeDeepen(side, prepared ? SEARCH_PREPARED_ROOT : SEARCH_NORMAL);
  think_active = 0;
  ponder_active = 0;
  forced_root_move = 0;
  node_limit = 0;
  go.searching = false;
  fixed_depth = kept_depth;
  fixed_move_time = kept_time;
  if (go.waits_for_stop && !go.stopped) WaitForStop();
  ReportBestMove(side);
  go = {};
  if (deferred_line[0]) {
    static char line[kLineSize];
    std::snprintf(line, sizeof line, "%s", deferred_line);
    deferred_line[0] = '\0';
    HandleLine(line);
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
  static char line[kLineSize];
  while (!go.stopped) {
    if (!ReadLine(command_source, line, sizeof line)) EndForFrontEnd();
    char* rest = line;
    static char copy[kLineSize];
    std::snprintf(copy, sizeof copy, "%s", line);
    const char* word = NextWord(&rest);
    if (!word) continue;
    if (Equal(word, "stop") || Equal(word, "ponderhit")) go.stopped = true;
    else if (Equal(word, "isready")) ProtocolLine("readyok");
    else if (Equal(word, "quit")) Quit();
    else if (Equal(word, "debug") || Equal(word, "register")) continue;
    else {
      // A front end that starts anything else ends the search it began.
      std::snprintf(deferred_line, sizeof deferred_line, "%s", copy);
      go.stopped = true;
    }
  }
}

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
  UseOwnBook();
  if (!FitTablesWithin(static_cast<uint64_t>(kDefaultHashMb) << 20))
    FitTablesWithin(static_cast<uint64_t>(kLeastHashMb) << 20);
  SetUpPosition(kStartFen);
  if (identify) Identify();
  static char line[kLineSize];
  for (;;) {
    if (!ReadLine(command_source, line, sizeof line)) Quit();
    HandleLine(line);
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
  StartupWithoutFiles();
  UciLoop(false);
}

void UciSearchInput() {
  static char line[kLineSize];
  while (InputPending(command_source)) {
    if (!ReadLine(command_source, line, sizeof line)) EndForFrontEnd();
    static char copy[kLineSize];
    std::snprintf(copy, sizeof copy, "%s", line);
    char* rest = line;
    const char* word = NextWord(&rest);
    if (!word) continue;
    if (Equal(word, "isready")) {
      ProtocolLine("readyok");
    } else if (Equal(word, "stop")) {
      go.stopped = true;
      time_stop = 1;
      search_aborted = 1;
    } else if (Equal(word, "ponderhit")) {
      if (!ponder_active || !go.waits_for_stop) continue;
      // The move pondered was played: the search goes on as the program's own,
      // its clock counted from now.
      ponder_active = 0;
      think_active = 1;
      go.waits_for_stop = false;
      search_start_time = ClockNow(use_elapsed_time);
    } else if (Equal(word, "quit")) {
      Quit();
    } else if (Equal(word, "debug") || Equal(word, "register")) {
      continue;
    } else {
      std::snprintf(deferred_line, sizeof deferred_line, "%s", copy);
      go.stopped = true;
      search_aborted = 1;
      return;
    }
  }
}

void UciSearchInfo(int type, int depth, int, int value, int flag) {
  if (type != COMMENT_ITERATION && type != COMMENT_NEW_BEST && type != COMMENT_FAIL_LOW) return;
  char score[32];
  if (value > MATE_BOUND) std::snprintf(score, sizeof score, "mate %d", (MATE - value + 1) / 2);
  else if (value < -MATE_BOUND) std::snprintf(score, sizeof score, "mate -%d", (MATE + value) / 2);
  else std::snprintf(score, sizeof score, "cp %d", value / 10);
  const char* bound = !flag ? "" : type == COMMENT_FAIL_LOW ? " upperbound" : " lowerbound";
  // The line: the root move failing high (or the first one failing low) alone,
  // else the principal variation.
  char pv[LINE_TEXT_SIZE] = "";
  const LineRecord& line = principal_line[1];
  if (flag) {
    std::snprintf(pv, sizeof pv, "%s",
                  ProtocolMoveText(type == COMMENT_FAIL_LOW ? move_list_start[1][0] : ply_move[1]));
  } else {
    for (int ply = 1; ply <= line.line_end; ply++) {
      const size_t used = std::strlen(pv);
      std::snprintf(pv + used, sizeof pv - used, "%s%s", ply > 1 ? " " : "", ProtocolMoveText(line.path[ply]));
    }
  }
  const uint64_t nodes = SearchNodes();
  const uint64_t ms = std::max<uint64_t>(1, 10ULL * SearchElapsed());
  int hashfull = 0;
  if (trans_table_entries) {
    const uint32_t sample = std::min<uint32_t>(1000, trans_table_entries);
    int used = 0;
    for (uint32_t i = 0; i < sample; i++) {
      const TransEntry& e = trans_buckets[root_side][i].depth;
      used += (e.word1 || e.word2) && EntryAge(e) == table_age;
    }
    hashfull = static_cast<int>(used * 1000 / sample);
  }
  go.reported = true;
  // The deepest node of this iteration, in plies from the root (ply 1); never
  // less than the depth itself.
  const int seldepth = std::max<int>(depth, selective_depth - 1);
  ProtocolLine("info depth %d seldepth %d score %s%s nodes %llu nps %llu time %llu hashfull %d pv %s", depth,
               seldepth, score, bound, static_cast<unsigned long long>(nodes),
               static_cast<unsigned long long>(nodes * 1000 / ms), static_cast<unsigned long long>(ms),
               hashfull, pv);
}
