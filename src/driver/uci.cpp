#include "driver/uci.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <strings.h>

#include "board/attacks.h"
#include "board/legal_moves.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/perft.h"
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
#include "platform/text.h"
#include "search/control.h"
#include "search/iterate.h"
#include "search/report.h"
#include "search/root_line.h"
#include "search/strength.h"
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
// The search of a "go" whose limits were all refused.
constexpr int kFallbackMoveMs = 3000;
// The search tells the root move it takes up once it has run this long.
constexpr int64_t kCurrentMoveAfterMs = 1000;
int move_overhead_ms = kDefaultOverheadMs;
int hash_mb = kDefaultHashMb;
// Lines each search reports (MultiPV), and the strength limit: UCI_Elo counts
// while UCI_LimitStrength is on.
int multipv = 1;
bool limit_strength = false;
int uci_elo = LEAST_ELO;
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
int64_t go_started_ms = 0;  // when the search of the last "go" started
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
  ProtocolLine("option name MultiPV type spin default 1 min 1 max %d", MAX_ROOT_LINES);
  ProtocolLine("option name UCI_LimitStrength type check default false");
  ProtocolLine("option name UCI_Elo type spin default %d min %d max %d", LEAST_ELO, LEAST_ELO, MOST_ELO);
  ProtocolLine("option name UCI_Opponent type string default <empty>");
  ProtocolLine("option name Log type check default false");
  ProtocolLine("option name OwnBook type check default false");
  ProtocolLine("option name Book Path type string default %s", book_path);
  ProtocolLine("option name BookFile type string default <empty>");
  ProtocolLine("option name Best Book Move type check default false");
  ProtocolLine("option name Style type combo default %s var %s var %s", SearchStyleName(STYLE_MODERN),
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

// The value of a spin option: a number beyond its range is held to the nearer
// end, anything else is refused; both are told. False leaves the option as it is.
bool SpinValue(const char* name, const char* value, long least, long most, long now, long* out) {
  long number = 0;
  if (!value ||
      !ReadWholeNumber(value, std::numeric_limits<long>::min(), std::numeric_limits<long>::max(), &number)) {
    ProtocolLine("info string %s refused: %s is not a number (%ld to %ld); it stays %ld", name,
                 value && value[0] ? value : "no value", least, most, now);
    return false;
  }
  if (number < least || number > most) {
    const long held = std::clamp(number, least, most);
    ProtocolLine("info string %s %ld is out of range (%ld to %ld); %ld is used", name, number, least, most,
                 held);
    number = held;
  }
  *out = number;
  return true;
}

// The value of a check option: true or false, in any case; anything else is refused.
bool CheckValue(const char* name, const char* value, bool now, bool* out) {
  if (value && !strcasecmp(value, "true")) *out = true;
  else if (value && !strcasecmp(value, "false")) *out = false;
  else {
    ProtocolLine("info string %s refused: %s is neither true nor false; it stays %s", name,
                 value && value[0] ? value : "no value", now ? "true" : "false");
    return false;
  }
  return true;
}

// UCI_Opponent: "<title> <rating> <computer or human> <name>"; a program's draw
// is worth a draw, a person's is worth less to the program.
void SetOpponent(const char* value) {
  char text[ARGUMENT_SIZE];
  std::snprintf(text, sizeof text, "%s", value ? value : "");
  char* rest = text;
  const char* kind = nullptr;
  for (int i = 0; i < 3; i++) kind = NextWord(&rest);
  if (kind && !strcasecmp(kind, "human")) {
    TreatOpponentAsPerson();
  } else if (kind && !strcasecmp(kind, "computer")) {
    TreatOpponentAsProgram();
  } else {
    ProtocolLine("info string UCI_Opponent refused: %s is not <title> <rating> computer|human <name>",
                 value && value[0] ? value : "no value");
  }
}

void SetOption(char* rest) {
  // "name <words> value <words>": both may hold blanks.
  const char* word = NextWord(&rest);
  if (!word || !Equal(word, "name")) {
    ProtocolLine("info string setoption needs name <option> [value <value>], not %s", word ? word : "nothing");
    return;
  }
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
  if (value)
    for (char* end = value + std::strlen(value); end > value && end[-1] == ' ';) *--end = '\0';
  auto is = [&](const char* option) { return strcasecmp(start, option) == 0; };
  long number = 0;
  bool flag = false;
  if (is("Hash")) {
    if (!SpinValue("Hash", value, kLeastHashMb, kMostHashMb, hash_mb, &number)) return;
    hash_mb = static_cast<int>(number);
    if (!FitTablesWithin(static_cast<uint64_t>(number) << 20)) {
      ProtocolLine("info string not enough memory for %ld MB of tables", number);
      FitTablesWithin(static_cast<uint64_t>(kLeastHashMb) << 20);
      hash_mb = kLeastHashMb;
    }
    ProtocolLine("info string hash tables use %s", TableMegabytesText());
  } else if (is("Clear Hash")) {
    WipeHashTables();
  } else if (is("Ponder")) {
    if (CheckValue("Ponder", value, ponder_enabled != 0, &flag)) ponder_enabled = flag;
  } else if (is("Move Overhead")) {
    if (SpinValue("Move Overhead", value, 0, kMostOverheadMs, move_overhead_ms, &number))
      move_overhead_ms = static_cast<int>(number);
  } else if (is("MultiPV")) {
    if (SpinValue("MultiPV", value, 1, MAX_ROOT_LINES, multipv, &number)) multipv = static_cast<int>(number);
  } else if (is("UCI_LimitStrength")) {
    if (CheckValue("UCI_LimitStrength", value, limit_strength, &flag)) limit_strength = flag;
  } else if (is("UCI_Elo")) {
    if (SpinValue("UCI_Elo", value, LEAST_ELO, MOST_ELO, uci_elo, &number)) uci_elo = static_cast<int>(number);
  } else if (is("UCI_Opponent")) {
    SetOpponent(value);
  } else if (is("OwnBook")) {
    if (CheckValue("OwnBook", value, own_book, &flag)) {
      own_book = flag;
      UseOwnBook();
    }
  } else if (is("Book Path")) {
    // A name cut short would be another folder: one too long is refused.
    if (!value || std::strlen(value) > static_cast<size_t>(MAX_PATH_LENGTH) || !value[0]) {
      ProtocolLine("info string Book Path must have 1 to %d characters; it stays %s", MAX_PATH_LENGTH,
                   book_path);
      return;
    }
    std::snprintf(book_path, sizeof book_path, "%s", value);
    UseOwnBook();
  } else if (is("BookFile")) {
    polyglot_file = value && !Equal(value, "<empty>") ? value : "";
    UseOwnBook();
  } else if (is("Best Book Move")) {
    if (CheckValue("Best Book Move", value, polyglot_best_move, &flag)) polyglot_best_move = flag;
  } else if (is("Style")) {
    const int style = value ? SearchStyleFromName(value) : -1;
    if (style < 0)
      ProtocolLine("info string Style refused: %s is not a search style (classic or modern); it stays %s",
                   value && value[0] ? value : "no value", SearchStyleName(search_style));
    else search_style = style;
  } else if (is("EvalFile")) {
    if (!value || !value[0]) {
      ProtocolLine("info string EvalFile refused: no file named");
      return;
    }
    char text[2 * ARGUMENT_SIZE + 200];
    ChooseNetwork(value, text, sizeof text);
    ProtocolLine("info string %s", text);
  } else if (is("Threads")) {
    if (SpinValue("Threads", value, 1, MAX_SEARCH_THREADS, SearchThreads(), &number))
      SetSearchThreads(static_cast<int>(number));
  } else if (is("Log")) {
    if (!CheckValue("Log", value, write_logs, &flag)) return;
    if (flag && !write_logs) {
      ChooseFreeLogNumber();
      OpenLogFiles("w", "w+");
    } else if (!flag && write_logs) {
      CloseLogFiles();
    }
    write_logs = flag;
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
  const Move reply = PonderMove(line, best, side);
  char text[8];
  std::snprintf(text, sizeof text, "%s", ProtocolMoveText(best));
  if (reply) ProtocolLine("bestmove %s ponder %s", text, ProtocolMoveText(reply));
  else ProtocolLine("bestmove %s", text);
}

// "go perft N": the leaves below each legal move, then their sum.
void GoPerft(long depth) {
  Move moves[MAX_MOVES_PER_POSITION];
  const Side side = side_to_move;
  // The moves are made at ply 1, from the game's state.
  ply_state[1] = ply_state[0];
  const int count = GenLegalMoves(BoardState, 1, side, moves);
  uint64_t total = 0;
  const int below = static_cast<int>(depth) - 1;
  for (int i = 0; i < count; i++) {
    ply_state[1] = ply_state[0];
    DoMove(BoardState, 1, moves[i], side);
    const uint64_t leaves = PerftLeaves(BoardState, 2, below, !side);
    UndoMove(BoardState, 1, moves[i], side);
    total += leaves;
    ProtocolLine("%s: %llu", ProtocolMoveText(moves[i]), static_cast<unsigned long long>(leaves));
  }
  ProtocolLine("\nNodes searched: %llu", static_cast<unsigned long long>(total));
}

// The words of a "go" line. A word out of place or a value that is no number is
// told and left out; a clock of the other side alone stands for both.
struct GoLine {
  static constexpr long kNoClock = std::numeric_limits<long>::min();
  long wtime = kNoClock, btime = kNoClock, winc = 0, binc = 0, movestogo = 0, depth = 0, nodes = 0, mate = 0,
       movetime = 0, perft = 0;
  bool infinite = false, ponder = false;
  bool refused = false;  // a word was left out
  int root_move_count = 0;
  Move root_moves[MAX_MOVES_PER_POSITION];
};

GoLine ReadGoLine(char* rest, Side side) {
  GoLine go_line;
  struct Field {
    const char* word;
    long* value;
    long least;  // a clock may be sent below zero: it has run out
  };
  constexpr long kMost = std::numeric_limits<long>::max();
  constexpr long kLongestClockMs = 10L * MOST_CLOCK_HUNDREDTHS;
  const Field fields[] = {{"wtime", &go_line.wtime, GoLine::kNoClock + 1},
                          {"btime", &go_line.btime, GoLine::kNoClock + 1},
                          {"winc", &go_line.winc, 0},
                          {"binc", &go_line.binc, 0},
                          {"movestogo", &go_line.movestogo, 1},
                          {"depth", &go_line.depth, 1},
                          {"nodes", &go_line.nodes, 1},
                          {"mate", &go_line.mate, 1},
                          {"movetime", &go_line.movetime, 1},
                          {"perft", &go_line.perft, 1}};
  auto field_of = [&](const char* word) -> const Field* {
    for (const Field& f : fields)
      if (Equal(word, f.word)) return &f;
    return nullptr;
  };
  auto is_keyword = [&](const char* word) {
    return field_of(word) || Equal(word, "infinite") || Equal(word, "ponder") || Equal(word, "searchmoves");
  };
  std::vector<const char*> words;
  while (const char* word = NextWord(&rest)) words.push_back(word);
  for (size_t i = 0; i < words.size(); i++) {
    const char* word = words[i];
    if (const Field* field = field_of(word)) {
      // The value is taken only when it is one; another keyword is read as a keyword.
      const char* value = i + 1 < words.size() && !is_keyword(words[i + 1]) ? words[++i] : nullptr;
      long number = 0;
      if (value && ReadWholeNumber(value, field->least, kMost, &number)) {
        // A clock beyond the longest the program keeps is that clock.
        if (field->least < 0) number = std::clamp(number, -kLongestClockMs, kLongestClockMs);
        *field->value = number;
        continue;
      }
      ProtocolLine("info string go %s needs a number%s, not %s; it is left out", word,
                   field->least > 0 ? " above 0" : "", value ? value : "nothing");
      go_line.refused = true;
    } else if (Equal(word, "infinite")) {
      go_line.infinite = true;
    } else if (Equal(word, "ponder")) {
      go_line.ponder = true;
    } else if (Equal(word, "searchmoves")) {
      // The moves end at the next keyword; a word that is no legal move is left out.
      for (; i + 1 < words.size() && !is_keyword(words[i + 1]); i++) {
        const char* text = words[i + 1];
        const Move move = ParseMove(text, side, 1);
        if (!move || !IsCoordinateTextOf(text, move)) {
          ProtocolLine("info string go searchmoves: %s is no legal move here; it is left out", text);
          go_line.refused = true;
          continue;
        }
        Move* const end = go_line.root_moves + go_line.root_move_count;
        if (std::find(go_line.root_moves, end, move) == end)
          go_line.root_moves[go_line.root_move_count++] = move;
      }
    } else {
      ProtocolLine("info string go: %s is no word of go; it is left out", word);
      go_line.refused = true;
    }
  }
  return go_line;
}

void Go(char* rest) {
  const Side side = side_to_move;
  GoLine words = ReadGoLine(rest, side);
  if (words.perft) {
    GoPerft(std::min<long>(words.perft, MAX_PERFT_DEPTH));
    return;
  }
  long& own_ms = side ? words.wtime : words.btime;
  long& other_ms = side ? words.btime : words.wtime;
  if (own_ms == GoLine::kNoClock && other_ms != GoLine::kNoClock) {
    ProtocolLine("info string go: no %s for the side to move; %s stands for both", side ? "wtime" : "btime",
                 side ? "btime" : "wtime");
    own_ms = other_ms;
  }
  // The program's clock alone: the other is taken to be the same.
  if (other_ms == GoLine::kNoClock) other_ms = own_ms;
  const bool clock = own_ms != GoLine::kNoClock;
  const bool limited = clock || words.depth || words.nodes || words.mate || words.movetime;
  bool infinite = words.infinite;
  if (!limited && !infinite && words.refused) {
    // What was meant is unknown, but not a search without end.
    ProtocolLine("info string go: no limit left; searching %d ms", kFallbackMoveMs);
    words.movetime = kFallbackMoveMs + move_overhead_ms;
  } else if (!limited) {
    // A "go" without any limit runs until "stop".
    infinite = true;
  }
  const bool ponder = words.ponder;

  // Milliseconds become the clock's hundredths here, once.
  auto hundredths = [](long ms) {
    return static_cast<int>(std::clamp<long>(ms, 0, 10L * MOST_CLOCK_HUNDREDTHS) / 10);
  };
  if (clock) {
    // Both clocks lose the overhead, so that equal clocks still compare equal
    // (a clock behind the other's shortens the move).
    own_clock = hundredths(own_ms - move_overhead_ms);
    opponent_clock = hundredths(other_ms - move_overhead_ms);
    clock_increment = hundredths(side ? words.winc : words.binc);
    if (words.movestogo > 0) {
      sudden_death_mode = 0;
      control_moves = moves_to_control = static_cast<int>(std::min<long>(words.movestogo, 1000));
      control_time = own_clock;
    } else {
      sudden_death_mode = 1;
      control_moves = moves_to_control = 1000;
    }
  }
  const long depth = words.depth, mate = words.mate, movetime = words.movetime;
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
  go_started_ms = TickMilliseconds();

  // Every search starts afresh: the positions of a UCI game come one by one.
  last_line.line_end = 0;
  last_line.line_depth = 0;
  ClearPonderState();
  if (go.waits_for_stop) ponder_active = 1;
  else think_active = 1;
  SearchLimits limits = GameSearchLimits();
  limits.depth = search_depth;
  limits.move_time = movetime > 0 ? std::max(1, hundredths(movetime - move_overhead_ms)) : 0;
  limits.nodes = words.nodes > 0 ? static_cast<uint64_t>(words.nodes) : 0;
  limits.lines = multipv;
  limits.strength_elo = limit_strength ? uci_elo : 0;
  if (words.root_move_count > 0) {
    limits.kind = SEARCH_PREPARED_ROOT;
    std::copy(words.root_moves, words.root_moves + words.root_move_count, limits.root_moves);
    limits.root_move_count = words.root_move_count;
  }
  const SearchResult result = SearchGame(side, limits);
  // A move played unsearched gets the score of a short search of its own.
  const LineRecord line = result.line;
  if (PlayedUnsearched(result) && !go.stopped) ScorePlayedMove(side, line.path[1], search_depth);
  think_active = 0;
  ponder_active = 0;
  forced_root_move = 0;
  go.searching = false;
  if (go.waits_for_stop && !go.stopped) WaitForStop();
  ReportBestMove(side, line);
  go = {};
  if (!deferred_line.empty()) {
    std::string text;
    text.swap(deferred_line);
    HandleLine(text.data());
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

// Milliseconds since the last "go" started its search, at least 1.
uint64_t MillisecondsSinceGo() {
  return static_cast<uint64_t>(std::max<int64_t>(1, TickMilliseconds() - go_started_ms));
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
  const uint64_t ms = MillisecondsSinceGo();
  go.reported = true;
  // The deepest node of this iteration, in plies from the root (ply 1); never
  // less than the depth itself.
  const int seldepth = std::max<int>(r.depth, r.selective_depth - 1);
  char rank[24] = "";
  if (r.rank) std::snprintf(rank, sizeof rank, " multipv %d", r.rank);
  ProtocolLine("info depth %d seldepth %d%s score %s%s nodes %llu nps %llu time %llu hashfull %d pv %s",
               r.depth, seldepth, rank, score, bound, static_cast<unsigned long long>(nodes),
               static_cast<unsigned long long>(nodes * 1000 / ms), static_cast<unsigned long long>(ms),
               r.hashfull, pv);
}

// The root move taken up, once the search has run a second, as other engines tell it.
void SendCurrentMove(const CurrentMoveReport& r) {
  if (MillisecondsSinceGo() < kCurrentMoveAfterMs) return;
  ProtocolLine("info depth %d currmove %s currmovenumber %d", r.depth, ProtocolMoveText(r.move), r.number);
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
  void CurrentMove(const CurrentMoveReport& r) override {
    if (!puzzle_active) SendCurrentMove(r);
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
  // No byte of the console's behaviour is at stake here: the stronger style plays.
  search_style = STYLE_MODERN;
  // The opponent is another program unless UCI_Opponent says otherwise: a draw is a draw.
  TreatOpponentAsProgram();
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
