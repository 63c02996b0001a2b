#include "driver/search_input.h"

#include <cstdio>
#include <cstring>

#include "board/notation_in.h"
#include "board/types.h"
#include "driver/bench.h"
#include "driver/front_end_output.h"
#include "driver/game_dialogue.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/main_loop.h"
#include "driver/ponder.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "platform/time_text.h"
#include "search/control.h"
#include "search/input_check.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/threads.h"

char input_buffer[ARGUMENT_SIZE];
int pending_input = 0;

namespace {

// A whole front-end line: a position text with its blanks is longer than 79.
constexpr size_t kXboardLineSize = ARGUMENT_SIZE;
constexpr int kIcsTokens = 9;
constexpr int kXboardLines = 3;
// A front end sends the clocks and then the move at once; while pondering the
// move is waited for this long before the search goes on without it.
constexpr int kFollowingLineMilliseconds = 500;
// While a search reads, a read that finds nothing gives up after this long: a
// command typed without its argument gets none instead of stopping the search.
constexpr int kSearchReadWaitMilliseconds = 100;

bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool IsSearchOrder(const char* token) { return Equal(token, "go") || Equal(token, "move"); }

// The search unwinds and the token waits for the main loop or the analysis loop.
void LeaveForLoop(const char* token) {
  std::snprintf(input_buffer, sizeof input_buffer, "%s", token);
  pending_input = 1;
  AbandonSearch();
}

void MoveNow() {
  if (!think_active) return;
  StopSearchNow();
}

// The end of the input stops a search that would otherwise never end; the
// program's own search finishes and the main loop then finds the end itself.
// A read that only gave up waiting is no end.
void EndOfInput() {
  if (!std::feof(command_source) && !std::ferror(command_source)) return;
  // A front end that is gone must not leave a search running for the rest of its move.
  if (Dialogue().EndsWithItsInput()) EndForFrontEnd();
  if (ponder_active || analysis_active || puzzle_active) AbandonSearch();
}

// The predicted move was played: the running search becomes the program's own,
// its time counted from now.
void PonderHit() {
  predicted_move_made = 1;
  ponder_active = 0;
  think_active = 1;
  input_time = static_cast<int>(ClockNow(1));
  PonderHitSearch();
  // An interrupt that came with the move belongs to the wait that just ended.
  interrupt_signalled = 0;
}

enum PonderAnswer { PREDICTED_MOVE, OTHER_MOVE, SEARCH_ORDER, NO_MOVE };

// What a token that is no command means to the ponder search.
PonderAnswer ReadPonderToken(const char* token, Move* move) {
  *move = ParseMoveInList(token, ponder_side, 1, ponder_moves, ponder_move_count);
  // A protocol-2 front end names its move whole, in coordinates.
  if (*move && xboard_protocol >= 2 && !IsCoordinateTextOf(token, *move)) *move = 0;
  if (*move) return ((*move ^ expected_reply) & 0x1fffff) == 0 ? PREDICTED_MOVE : OTHER_MOVE;
  return IsSearchOrder(token) ? SEARCH_ORDER : NO_MOVE;
}

// The search that polls its input runs on the first worker.
int UnsearchedRootMoves() {
  const Worker& w = MainWorker();
  int left = 0;
  for (int i = 0; i < RootMoveCount(w); i++) left += !w.root_started[i];
  return left;
}

int MovesLeftAtPly(int ply) {
  const Worker& w = MainWorker();
  const Move* end = w.move_list_start[ply + 1];
  const SelectStatus& status = w.next_status[ply];
  int left = 0;
  if (status.cursor >= w.move_list_start[ply] && status.cursor <= end) {
    for (const Move* m = status.cursor; m < end; m++) left += *m != 0;
  }
  return left;
}

// The console's "." report: time, nodes and the moves left at every ply.
void PrintConsoleStatus(int ply) {
  LogPrint(0, "time:%s ", FormatTime(SearchElapsed()));
  const Worker& w = MainWorker();
  LogPrint(0, "nodes:%d\n", static_cast<int>(SearchNodes()));
  LogPrint(0, "%d:%d/%d  ", 1, UnsearchedRootMoves(), RootMoveCount(w));
  for (int p = 2; p <= ply; p++) {
    LogPrint(0, "%d:%d/%d  ", p, MovesLeftAtPly(p),
             static_cast<int>(w.move_list_start[p + 1] - w.move_list_start[p]));
    if ((p - 1) % 8 == 0) LogPrint(0, "\n");
  }
  LogPrint(0, "\n");
}

// A whole line becomes one command token with inline arguments: the first blank
// turns into '=', the next into '/'.
void InlineArguments(char* line) {
  char* blank = std::strchr(line, ' ');
  if (!blank) return;
  *blank = '=';
  blank = std::strchr(blank, ' ');
  if (blank) *blank = '/';
}

// Runs a command from a line already read in full: an end of line is put back
// for any command that reads the rest of its line, and taken again afterwards.
int ExecuteLine(const char* line) {
  std::ungetc('\n', command_source);
  const int result = ExecuteCommand(line);
  if (InputPending(command_source)) {
    const int c = std::getc(command_source);
    if (c != '\n' && c != EOF) std::ungetc(c, command_source);
  }
  return result;
}

// A refused line waits for the main loop as the command with the rest of its
// line inline after '=', as reading it there would give it; the end of its line
// is put back for a command that reads to the end of the line.
void LeaveLineForLoop(const char* line) {
  char kept[kXboardLineSize];
  std::snprintf(kept, sizeof kept, "%s", line);
  if (char* blank = std::strchr(kept, ' ')) *blank = '=';
  LeaveForLoop(kept);
  std::ungetc('\n', command_source);
}

void HandleXboardInput() {
  for (int lines = 0; lines < kXboardLines;) {
    char line[kXboardLineSize];
    if (!ReadLine(command_source, line, sizeof line)) {
      EndOfInput();
      return;
    }
    if (!line[0]) {
      if (!InputPending(command_source)) return;
      continue;
    }
    lines++;
    LogOnly("%s\n", line);
    GameDialogue& dialogue = Dialogue();
    const bool user_move = dialogue.StripMoveWord(line);
    if (Equal(line, ".") && dialogue.Status()) return;
    if (Equal(line, ".")) {
      LogPrint(0, "stat01: %d ", static_cast<int>(SearchElapsed()));
      LogPrint(0, "%d ", static_cast<int>(SearchNodes()));
      LogPrint(0, "%d ", MainWorker().current_iteration);
      LogPrint(0, "%d %d\n", UnsearchedRootMoves(), RootMoveCount(MainWorker()));
      std::fflush(stdout);
      return;
    }
    if (Equal(line, "?")) {
      MoveNow();
      return;
    }
    const bool clock_line = std::strstr(line, "otim") || std::strstr(line, "time");
    char written[kXboardLineSize];
    std::snprintf(written, sizeof written, "%s", line);
    InlineArguments(line);
    const int result = ExecuteLine(line);
    if (result == COMMAND_REFUSED) {
      if (think_active && dialogue.StopsOwnSearch(written)) {
        LeaveLineForLoop(written);
      } else if (think_active) {
        if (!dialogue.Refused(written)) LogPrint(0, "command not legal now.\n");
      } else if (ponder_active) {
        LeaveLineForLoop(written);
      }
    } else if (result == NOT_A_COMMAND && analysis_active) {
      LeaveLineForLoop(written);
    } else if (result == NOT_A_COMMAND && think_active) {
      dialogue.NoMove(written, user_move, false);
    } else if (result == NOT_A_COMMAND && ponder_active) {
      Move move;
      switch (ReadPonderToken(line, &move)) {
        case PREDICTED_MOVE: PonderHit(); break;
        case OTHER_MOVE:
        case SEARCH_ORDER: LeaveLineForLoop(written); break;
        case NO_MOVE:
          if (!dialogue.NoMove(written, user_move, false)) LogPrint(0, "illegal move.\nquit\n");
          break;
      }
    }
    if (pending_input || !clock_line) return;
    // The program's own clock runs while it thinks: only lines already there are read.
    const int wait = think_active ? 0 : kFollowingLineMilliseconds;
    if (!InputPendingWithin(command_source, wait)) return;
  }
}

// Skips the blanks and line ends that have already arrived. Returns true when a
// token starts next, false when nothing more is waiting; reading a token after
// only blanks would block the search until the server sent something else.
bool SkipPendingBlanks(bool* at_end) {
  while (InputPending(command_source)) {
    const int c = ReadChar(command_source);
    if (c == EOF) {
      *at_end = true;
      return false;
    }
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      std::ungetc(c, command_source);
      return true;
    }
  }
  return false;
}

void HandleIcsInput() {
  for (int n = 0; n < kIcsTokens; n++) {
    bool at_end = false;
    if (!SkipPendingBlanks(&at_end)) {
      if (at_end) EndOfInput();
      return;
    }
    char token[ARGUMENT_SIZE];
    if (!ReadToken(command_source, token, sizeof token)) {
      EndOfInput();
      return;
    }
    LogOnly("%s\n", token);
    if (Equal(token, "?")) {
      MoveNow();
      continue;
    }
    if (Equal(token, "eot")) return;
    const int result = ExecuteCommand(token);
    if (result == COMMAND_REFUSED) {
      if (think_active) {
        LogPrint(0, "command not legal now.\n");
        continue;
      }
      if (ponder_active) LeaveForLoop(token);
      return;
    }
    if (result == COMMAND_DONE) continue;
    if (analysis_active) {
      LeaveForLoop(token);
      return;
    }
    if (ponder_active) {
      Move move;
      switch (ReadPonderToken(token, &move)) {
        case PREDICTED_MOVE: PonderHit(); continue;
        case OTHER_MOVE:
        case SEARCH_ORDER: LeaveForLoop(token); return;
        case NO_MOVE: LogPrint(0, "illegal move.\n"); continue;
      }
    }
    if (think_active) LogPrint(0, "unknown command/command not legal now.\n");
  }
}

void HandleConsoleInput(int ply) {
  for (;;) {
    int c = ReadChar(command_source);
    while (c == ' ' || c == '\t' || c == '\r') c = ReadChar(command_source);
    if (c == EOF) {
      EndOfInput();
      return;
    }
    if (c == '\n') return;
    std::ungetc(c, command_source);
    char token[ARGUMENT_SIZE];
    if (!ReadToken(command_source, token, sizeof token)) return;
    LogOnly("%s\n", token);
    if (Equal(token, ".")) {
      LogPrint(1, "ok.\n");
      PrintConsoleStatus(ply);
    } else if (Equal(token, "?")) {
      LogPrint(1, "ok.\n");
      MoveNow();
    } else {
      const int result = ExecuteCommand(token);
      if (result == COMMAND_REFUSED) {
        LogPrint(1, "ok.\n");
        if (think_active) LogPrint(0, "command not legal now.\n");
        else if (ponder_active) LeaveForLoop(token);
      } else if (result == NOT_A_COMMAND && analysis_active) {
        LogPrint(1, "ok.\n");
        LeaveForLoop(token);
      } else if (result == NOT_A_COMMAND && ponder_active) {
        Move move;
        const PonderAnswer answer = ReadPonderToken(token, &move);
        if (move && auto232_enabled) WriteAuto232(move, ponder_side, false);
        switch (answer) {
          case PREDICTED_MOVE:
            PonderHit();
            LogPrint(1, "predicted move made.\n");
            break;
          case OTHER_MOVE:
          case SEARCH_ORDER: LeaveForLoop(token); break;
          case NO_MOVE: LogPrint(0, "illegal move.\n"); break;
        }
      } else if (result == NOT_A_COMMAND && think_active) {
        LogPrint(0, "unknown command/command not legal now.\n");
      }
    }
    // A token left for the loop must not be overwritten by the next one.
    if (pending_input || !InputPending(command_source)) return;
  }
}

}  // namespace

void HandleSearchInput(int ply) {
  if (puzzle_active) {
    AbandonSearch();
    return;
  }
  const int saved_wait_limit = read_wait_limit;
  read_wait_limit = kSearchReadWaitMilliseconds;
  if (!Dialogue().ReadSearchInput()) {
    if (xboard_mode) HandleXboardInput();
    else if (ics_mode) HandleIcsInput();
    else HandleConsoleInput(ply);
  }
  read_wait_limit = saved_wait_limit;
  std::fflush(stdout);
  if (log_stream) std::fflush(log_stream);
}

bool TakePendingInput(char* destination, size_t size) {
  if (!pending_input) return false;
  pending_input = 0;
  std::snprintf(destination, size, "%s", input_buffer);
  return true;
}

void PollSearchInput(int ply) {
  ActOnSignals();
  if (interrupt_signalled) {
    // An interrupt stops only the program's own search: it then moves at once.
    interrupt_signalled = 0;
    MoveNow();
  }
  // A token already left for the loop is not overwritten: the search is unwinding.
  // The bench's searches leave the input for the command that follows.
  if (!pending_input && !bench_running && InputPending(command_source)) HandleSearchInput(ply);
}
