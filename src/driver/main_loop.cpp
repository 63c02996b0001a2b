#include "driver/main_loop.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "board/attacks.h"
#include "board/consistency.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "board/repetition.h"
#include "book/book.h"
#include "book/learn_book.h"
#include "book/learn_position.h"
#include "driver/commands.h"
#include "driver/console_report.h"
#include "driver/front_end_output.h"
#include "driver/game_dialogue.h"
#include "driver/game_position.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/ponder.h"
#include "driver/resign.h"
#include "driver/search_input.h"
#include "driver/search_start.h"
#include "driver/shutdown.h"
#include "eval/evaluate.h"
#include "eval/score.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "platform/time_text.h"
#include "search/iterate.h"
#include "search/killers.h"
#include "search/report.h"
#include "search/root_line.h"
#include "search/threads.h"

namespace {

constexpr const char* kAnsiStart = "\033[7;47;33m";
constexpr const char* kAnsiEnd = "\033[1;44;37m";

int Now() { return static_cast<int>(TickMilliseconds() / 10); }

const char* SideName(Side side) { return side ? "White" : "Black"; }

}  // namespace

void WriteAuto232(Move move, Side side, bool programs_move) {
  if (!auto232_port) return;
  const int64_t until = TickMilliseconds() + 100;
  while (TickMilliseconds() < until) {
  }
  const int from = From(move);
  const int to = To(move);
  if (!side && !programs_move) std::fprintf(auto232_port, "\t");
  std::fprintf(auto232_port, side || !programs_move ? " %c%c-%c%c" : "\t %c%c-%c%c", 'a' + File(from),
               '1' + Rank(from), 'a' + File(to), '1' + Rank(to));
  if (Promote(move)) std::fprintf(auto232_port, "/%c", " PNK BRQ"[Promote(move)]);
  std::fprintf(auto232_port, "\n");
  std::fflush(auto232_port);
}

namespace {

// Equal in all five fields of the move word.
bool SameMove(Move a, Move b) { return ((a ^ b) & 0x1fffff) == 0; }

// Tokens the turns have read from standard input.
int tokens_from_input = 0;

// The words a front end that speaks protocol 2 or UCI begins with: held start-up
// text waits on through them ("protover" and "uci" then drop it or let it go).
bool OpensModernDialogue(const char* token) {
  for (const char* word : {"xboard", "winboard", "protover", "uci"})
    if (!std::strcmp(token, word)) return true;
  return false;
}

// Reads the next token of the turn, with the console prompt and the log echo.
// The end of a command file returns to standard input; the end of standard input
// ends the program as "end" does.
void ReadTurnToken() {
  const bool console = !xboard_mode && !ics_mode;
  // The prompt already shown stands when a finished command file hands over.
  bool prompted = false;
  for (;;) {
    ActOnSignals();
    if (console && !prompted) {
      std::printf("%s(%d): ", SideName(side_to_move), full_move_number);
      prompted = true;
    }
    EndIfStandardOutputFailed();
    input_buffer[0] = '\0';
    // Held start-up text waits for the front end's first words, not for ever.
    if (StartupOutputHeld() && command_source == stdin) {
      SkipBufferedBlanks(command_source);
      if (!InputPendingWithin(command_source, STARTUP_HOLD_MILLISECONDS)) ReleaseStartupOutput();
    }
    if (ReadToken(command_source, input_buffer, sizeof input_buffer)) {
      if (command_source == stdin) {
        tokens_from_input++;
        if (!OpensModernDialogue(input_buffer)) ReleaseStartupOutput();
      }
      break;
    }
    if (command_source != stdin) {
      std::fclose(command_source);
      command_source = stdin;
      continue;
    }
    if (console) std::printf("\n");
    ExecuteCommand("end");
  }
  LogOnly("%s(%d): %s\n", SideName(side_to_move), full_move_number, input_buffer);
}

bool IsSearchWord(const char* token) {
  return !std::strcmp(token, "move") || !std::strcmp(token, "go") ||
         (!std::strcmp(token, "SP") && auto232_enabled);
}

// Reads tokens until a move to play arrives or the program is told to move,
// pondering first when it may. Returns the move, or 0 when the program is to
// move now.
Move ReadOpponentMove() {
  for (;;) {
    // A line left by the search that just ended comes first.
    if (ponder_enabled && !ponder_completed && !game_over && !force_mode && !position_just_set &&
        !pending_input) {
      KeepGamePosition();
      RunPonder(side_to_move);
      ForgetGamePosition();
    }
    if (predicted_move_made) return expected_reply;
    // A token that stopped pondering is taken over; otherwise one is read now.
    const bool from_search = pending_input != 0;
    if (from_search) {
      pending_input = 0;
      if (xboard_mode || ics_mode)
        LogOnly("%s(%d): %s\n", SideName(side_to_move), full_move_number, input_buffer);
      else LogPrint(0, "%s(%d): %s\n", SideName(side_to_move), full_move_number, input_buffer);
    } else {
      ReadTurnToken();
    }
    input_time = Now();
    // A front end may name its moves by a word before them: no command, and no move.
    GameDialogue& dialogue = Dialogue();
    const bool user_move = dialogue.IsMoveWord(input_buffer);
    if (user_move && !dialogue.ReadNamedMove(input_buffer, sizeof input_buffer)) continue;
    if (!user_move && ExecuteCommand(input_buffer) != NOT_A_COMMAND) continue;
    if (!user_move && IsSearchWord(input_buffer)) {
      // The order to move also ends force mode: the program plays the side to move.
      force_mode = 0;
      return 0;
    }
    if (!std::strcmp(input_buffer, "SP")) continue;
    Move move = 0;
    if (xboard_protocol >= 2) {
      // The front end's move, for the side to move only, and the whole word.
      move = ParseMove(input_buffer, side_to_move, 1);
      if (move && !IsWholeTextOf(input_buffer, move, side_to_move)) move = 0;
    } else if (xboard_mode || ics_mode) {
      move = ParseMove(input_buffer, side_to_move, 1);
      if (!move) {
        move = ParseMove(input_buffer, !side_to_move, 0);
        if (move) SkipHalfMove();
      }
    } else {
      move = ParseMove(input_buffer, side_to_move, 0);
    }
    opponent_last_move = move;
    if (move) {
      if (auto232_enabled && !from_search) WriteAuto232(move, side_to_move, false);
      return move;
    }
    dialogue.NoMove(input_buffer, user_move, true);
  }
}

void PlayOpponentMove(Move move) {
  if (xboard_mode) std::printf("%d. %s\n", full_move_number, CoordinateText(move));
  RecordAndPlay(move, side_to_move);
  if (AnnounceRootDraw(side_to_move) == 1 && xboard_mode) LogPrint(0, "Draw\n");
  side_to_move = !side_to_move;
  if (side_to_move) full_move_number++;
  time_used_opponent = input_time - wait_start_time;
  LogPrint(1, "              time used: %s\n", FormatTime(static_cast<uint32_t>(time_used_opponent)));
  opponent_clock -= time_used_opponent < opponent_clock ? time_used_opponent : opponent_clock;
  if (clock_increment) opponent_clock += clock_increment;
}

void AnnounceMove(Move move) {
  const char* san = FormatMove(move, side_to_move);
  if (Dialogue().AnnounceMove(move)) {
    LogOnly("%s(%d): %s\n", SideName(side_to_move), full_move_number, san);
  } else if (xboard_mode) {
    LogOnly("%s(%d): %s\n", SideName(side_to_move), full_move_number, san);
    std::printf("%d. ... %s\n", full_move_number, CoordinateText(move));
  } else if (ics_mode && side_to_move) {
    LogPrint(0, "*%s\n", san);
  } else if (ics_mode) {
    LogOnly("%s(%d): %s\n", SideName(side_to_move), full_move_number, san);
    std::printf("%d. ... %s\n", full_move_number, CoordinateText(move));
  } else {
    LogPrint(0, "\n");
    if (ansi_enabled) std::printf("%s", kAnsiStart);
    if (alarm_char) std::printf("%c", alarm_char);
    LogPrint(0, "%s(%d): %s ", SideName(side_to_move), full_move_number, san);
    if (ansi_enabled) std::printf("%s", kAnsiEnd);
    LogPrint(0, "\n");
    if (auto232_enabled) WriteAuto232(move, side_to_move, true);
  }
  std::fflush(stdout);
}

// The escapes frame only the mate found with no move to play; a mate given by
// the move follows the move's own framed announcement.
void AnnounceMate(int wtm_mated, bool framed) {
  if (framed && ansi_enabled) std::printf("%s", kAnsiStart);
  LogPrint(0, "checkmate\n");
  if (framed && ansi_enabled) std::printf("%s", kAnsiEnd);
  if (xboard_mode) LogPrint(0, wtm_mated ? "Black mates\n" : "White mates\n");
}

void UpdateOwnClock() {
  own_clock -= time_used < own_clock ? time_used : own_clock;
  if (--moves_to_control == 0) {
    if (sudden_death_mode == 2) sudden_death_mode = 1;
    moves_to_control = secondary_moves;
    own_clock += secondary_time;
    opponent_clock += secondary_time;
    LogPrint(0, "time control reached\n");
  }
  if (clock_increment) own_clock += clock_increment;
}

// Keeps the line of the search for the next one: when its second move is a legal
// reply, that is the move to expect, and the line moves on two plies.
void KeepLineForNextSearch(int value) {
  last_line = last_search.line;
  last_line_score = value;
  expected_reply = 0;
  std::strcpy(ponder_san, "none");
  if (last_line.line_end >= 2) {
    const Move reply = last_line.path[2];
    const int opponent = !side_to_move;
    if (LegalAtRoot(reply, opponent)) {
      expected_reply = reply;
      std::snprintf(ponder_san, sizeof ponder_san, "%s", FormatMove(reply, opponent));
      for (int i = 1; i + 2 <= last_line.line_end; i++) last_line.path[i] = last_line.path[i + 2];
      last_line.line_end -= 2;
      last_line.line_depth = last_line.line_depth > 2 ? last_line.line_depth - 2 : 0;
      return;
    }
  }
  last_line.line_end = 0;
  last_line.line_depth = 0;
}

// Searches and plays the program's move for side_to_move; returns its value.
int PlayProgramMove(Move entered) {
  // Pondering already finished on the move just played: its result stands, and
  // the program spent no time of its own on it.
  const bool answered_from_ponder =
      ponder_completed && SameMove(entered, expected_reply) && !predicted_move_made;
  if (answered_from_ponder) predicted_move_made = 1;
  expected_reply = 0;
  think_active = 1;
  int value = last_search_score;
  if (!predicted_move_made) {
    if (kibitz_level || whisper_level) std::strcpy(last_line_text, "n/a");
    // The kept line was shifted for the predicted reply; another reply came.
    last_line.line_end = 0;
    last_line.line_depth = 0;
    last_search.line.line_end = 0;
    // An interrupt from the wait for the opponent is no order to move at once.
    interrupt_signalled = 0;
    Dialogue().OwnSearchStarts();
    KeepGamePosition();
    value = SearchGame(side_to_move, GameSearchLimits()).score;
    ForgetGamePosition();
    Dialogue().OwnSearchEnds();
    position_just_set = 0;
  }
  think_active = 0;
  if (Dialogue().MoveWithdrawn()) {
    forced_root_move = 0;
    return value;
  }
  // "search" restricts the one move it was given for; later moves search freely.
  forced_root_move = 0;
  const LineRecord& line = last_search.line;
  const Move best = line.line_end >= 1 ? line.path[1] : 0;
  if (!best) {
    if (value == -(MATE - 1)) {
      game_over = 1;
      AnnounceMate(side_to_move, true);
    }
    // Nobody moved: the side to move stays.
    return value;
  }
  if (value > MATE_BOUND && value < MATE - 2) {
    LogPrint(1, "\nMarlix will mate in %d moves.\n\n", (MATE - value) / 2);
    PrintCommentary(COMMENT_MATE, 0, 0, (MATE - value) / 2, 0, 0, "");
  } else if (-value > MATE_BOUND && -value < MATE - 1) {
    LogPrint(1, "\nmated in %d moves.\n\n", (value + MATE) / 2);
    PrintCommentary(COMMENT_MATE, 0, 0, -(value + MATE) / 2, 0, 0, "");
  }
  AnnounceMove(best);
  if (value == MATE - 2) AnnounceMate(!side_to_move, false);
  time_used = answered_from_ponder ? Now() - input_time
                                   : static_cast<int>(last_search.end_time - last_search.start_time);
  LogPrint(1, "              time used: %s\n", FormatTime(static_cast<uint32_t>(time_used)));
  UpdateOwnClock();
  if (learning_mode & LEARN_POSITION) LearnPositionScore(side_to_move, previous_value, last_search_score, line);
  previous_value = last_search_score;
  RecordAndPlay(best, side_to_move);
  if (AnnounceRootDraw(side_to_move) == 1) value = DrawValue();
  ConsiderResignOrDraw(value, side_to_move);
  KeepLineForNextSearch(value);
  if (last_move_from_book) moves_since_book = 0;
  else moves_since_book++;
  side_to_move = !side_to_move;
  if (side_to_move) full_move_number++;
  Dialogue().ClaimResult();
  CheckPosition(BoardState, 0, best, "Main(2)", last_search.nodes);
  const uint64_t nodes = last_search.nodes;
  if ((kibitz_level || whisper_level) && nodes) {
    PrintCommentary(COMMENT_MOVE, line.line_depth, time_used, value, static_cast<unsigned int>(nodes),
                    last_search.cpu_percent, last_line_text);
  }
  return value;
}

}  // namespace

int AnnounceRootDraw(int mover) {
  const char* start = ansi_enabled ? kAnsiStart : "";
  const char* end = ansi_enabled ? kAnsiEnd : "";
  if (ply_state[0].fifty_count >= 100) {
    LogPrint(0, "%sgame is a draw by the 50 move rule.%s\n", start, end);
    return 2;
  }
  // The new position went into the list of the side now to move.
  const int list = !mover;
  int occurrences = 0;
  for (int i = 0; i < repetition_fill[list]; i++) {
    if (repetition_keys[list][i] == BoardState.hash_key) occurrences++;
  }
  if (occurrences >= 3) {
    LogPrint(0, "%sgame is a draw by repetition.%s\n", start, end);
    return 1;
  }
  return 0;
}

void MainLoop() {
  for (;;) {
    wait_start_time = Now();
    predicted_move_made = 0;
    ponder_completed = 0;
    const Move entered = ReadOpponentMove();
    if (entered) PlayOpponentMove(entered);
    // A game that the front end's move ended is claimed, not played on.
    const bool ended = entered && !force_mode && Dialogue().ClaimResult();
    CheckPosition(BoardState, 0, entered, "Main(1)", last_search.nodes);
    last_search_side = side_to_move;
    if (!force_mode && !ended) {
      const int value = PlayProgramMove(entered);
      if (!Dialogue().MoveWithdrawn())
        LearnBookResult(last_search_side, value, last_search.line.line_depth, 0, 0);
    }
    Dialogue().TurnEnds();
    // History counters fade and killer counts restart after every turn.
    AgeHistoryAndKillerCounts(MainWorker());
    if (tournament_mode) {
      // An empty inline argument: the report only. A bare "clock" would look at
      // the input for a time and take the first letter of the opponent's move.
      ExecuteCommand("clock=");
      LogPrint(0, "if clocks are wrong, use 'clock' command to adjust them\n");
    }
  }
}

int TokensReadFromInput() { return tokens_from_input; }
