// Game-flow commands: sides and modes, new game, take-backs, position set-up,
// pondering control and the interface switches.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/perft.h"
#include "board/position.h"
#include "board/repetition.h"
#include "board/setup.h"
#include "book/book.h"
#include "book/learn_book.h"
#include "driver/commands.h"
#include "driver/console_report.h"
#include "driver/editor.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "eval/phase.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/signals.h"
#include "search/iterate.h"
#include "search/transposition.h"

void ClearPonderState() {
  ponder_completed = 0;
  expected_reply = 0;
  last_line.line_end = 0;
  last_line.line_depth = 0;
}

void SetUpGameStart() {
  side_to_move = 1;
  full_move_number = game_first_move;
  InitialPosition();
  // A set-up position enters itself in the repetition list; the standard one
  // does so here, so that its third occurrence is a draw too.
  if (!initial_position_text[0]) AppendRepetition(BoardState, side_to_move, BoardState.hash_key);
}

void RecordAndPlay(Move move, Side side) {
  WriteGameSlot(full_move_number, side, FormatMove(move, side));
  PlayGameMove(BoardState, move, side);
}

namespace {

// The game's starting position has white to move (the standard one always has).
bool GameBeganWithWhite() {
  const char* side = std::strchr(initial_position_text, ' ');
  if (!side) return initial_position_text[0] == '\0';
  while (*side == ' ') side++;
  return *side == 'w';
}

}  // namespace

void SkipHalfMove() {
  const int previous = HalfMoveIndex(full_move_number, side_to_move) - 1;
  char san[GAME_SLOT_SIZE + 2];
  // A blank first slot of a game that began with black to move is no skip.
  const bool may_take_back = previous > 0 || (previous == 0 && GameBeganWithWhite());
  if (may_take_back && (!ReadGameSlot(previous, san, sizeof san) || !san[0])) {
    // The other side's last half-move was itself skipped: the skip is taken back.
    side_to_move = !side_to_move;
    if (!side_to_move) full_move_number--;
    return;
  }
  WriteGameSlot(full_move_number, side_to_move, "");
  side_to_move = !side_to_move;
  if (side_to_move) full_move_number++;
}

namespace {

// Reads a number argument; false when there is none or it is not a number.
bool WholeNumberArgument(int* value) {
  char argument[ARGUMENT_SIZE];
  if (!NextArgument(argument, sizeof argument) || !argument[0]) return false;
  char* end = nullptr;
  std::strtol(argument, &end, 10);
  if (*end) return false;
  *value = ClampedNumber(argument);
  return true;
}

void SetSide(Side side) {
  ClearPonderState();
  if (side != side_to_move) SkipHalfMove();
  force_mode = 0;
}

}  // namespace

int CommandWhite(const char*) {
  SetSide(1);
  return COMMAND_DONE;
}

int CommandBlack(const char* word) {
  // The single letter b is too likely a slip of the keyboard to act on.
  if (std::strcmp(word, "b") != 0) SetSide(0);
  return COMMAND_DONE;
}

int CommandIgnored(const char*) { return COMMAND_DONE; }

int CommandNew(const char*) {
  game_over = 0;
  ponder_completed = 0;
  moves_since_book = 0;
  ResetBookLearning();
  ClearPonderState();
  initial_position_text[0] = '\0';
  game_first_move = 1;
  game_first_fifty_count = 0;
  SetUpGameStart();
  position_just_set = 1;
  WipeHashTables();
  force_mode = 0;
  own_clock = opponent_clock = control_time;
  moves_to_control = control_moves;
  const bool log_was_open = log_stream != nullptr;
  CloseLogFiles();
  // The next number whose log does not exist yet: a pair an earlier run left
  // behind is never overwritten.
  for (bool taken = true; taken && log_number < MAX_LOG_NUMBER - 1;) {
    log_number++;
    taken = LogNumberTaken();
  }
  BuildLogNames();
  OpenLogFiles(log_was_open ? "w+" : nullptr, "w+");
  ClearGameRecord();
  return COMMAND_DONE;
}

void RebuildGame(int move_number) {
  ClearPonderState();
  game_over = 0;
  const int replay = HalfMoveIndex(move_number, side_to_move);
  SetUpGameStart();
  for (int i = 0; i < replay; i++) {
    char text[ARGUMENT_SIZE];
    if (!ReadGameSlot(i, text, sizeof text)) break;
    if (!text[0]) {
      // A blank first slot: the game began with black to move. A later one is a
      // half-move skipped where the front end moved for the other side.
      if (i == 0) {
        side_to_move = 0;
      } else {
        side_to_move = !side_to_move;
        if (side_to_move) full_move_number++;
      }
      continue;
    }
    const Move move = ParseMove(text, side_to_move, 1);
    if (!move) {
      ReportProblem("ERROR!  move %s is illegal\n", text);
      break;
    }
    PlayGameMove(BoardState, move, side_to_move);
    side_to_move = !side_to_move;
    if (side_to_move) full_move_number++;
    UpdateGamePhase(BoardState, full_move_number);
  }
  moves_since_book = 0;
  moves_to_control = control_moves - full_move_number + 1;
  while (moves_to_control < 0 && secondary_moves > 0) moves_to_control += secondary_moves;
  std::printf("NOTICE: %d moves to next time control\n", moves_to_control);
}

int CommandReset(const char*) {
  // Only a move number of the game: anything else would keep the board while
  // the record starts again, and the next moves would overwrite the game.
  char argument[ARGUMENT_SIZE];
  const bool given = OptionalArgument(argument, sizeof argument) && argument[0];
  char* end = nullptr;
  const long target = given ? std::strtol(argument, &end, 10) : 0;
  if (!given || *end || target < 1 || !std::isdigit(static_cast<unsigned char>(argument[0]))) {
    ReportProblem("usage: reset <n>, where n is the move number (1 or more) to go back to.\n");
    return COMMAND_DONE;
  }
  RebuildGame(ClampedNumber(argument));
  return COMMAND_DONE;
}

int CommandUndo(const char*) {
  if (full_move_number <= game_first_move && side_to_move) {
    ReportProblem("no move to take back.\n");
    return COMMAND_DONE;
  }
  side_to_move = !side_to_move;
  if (!side_to_move) full_move_number--;
  RebuildGame(full_move_number);
  return COMMAND_DONE;
}

int CommandRemove(const char*) {
  if (full_move_number <= 1) {
    ReportProblem("no move to take back.\n");
    return COMMAND_DONE;
  }
  full_move_number--;
  RebuildGame(full_move_number);
  return COMMAND_DONE;
}

int CommandForce(const char*) {
  ClearPonderState();
  if (xboard_mode) {
    force_mode = 1;
    return COMMAND_DONE;
  }
  // At the console: take back the program's last move and play the given one
  // in its place, so that the program is to move again afterwards.
  const int saved_move_number = full_move_number;
  const int saved_side = side_to_move;
  if (saved_side && saved_move_number <= 1) {
    // White to move at move 1: no move of the program's to replace.
    char argument[ARGUMENT_SIZE];
    OptionalArgument(argument, sizeof argument);
    ReportProblem("no move to take back.\n");
    return COMMAND_DONE;
  }
  side_to_move = !side_to_move;
  RebuildGame(saved_side ? saved_move_number - 1 : saved_move_number);
  if (command_source == stdin && !HasInlineArgument()) {
    const int c = ReadChar(command_source);
    if (c != ' ' && c != '\t') {
      if (c != EOF) std::ungetc(c, command_source);
      std::printf("force.%s(%d): ", side_to_move ? "White" : "Black", full_move_number);
      std::fflush(stdout);
    }
  }
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  const Move move = ParseMove(argument, side_to_move, 1);
  if (move) {
    if (command_source != stdin) std::printf("%s\n", FormatMove(move, side_to_move));
    RecordAndPlay(move, side_to_move);
    side_to_move = saved_side;
    full_move_number = saved_move_number;
  } else {
    if (command_source == stdin) ReportProblem("illegal move.\n");
    // Nothing replaces the program's move: the game is rebuilt as it was.
    side_to_move = saved_side;
    full_move_number = saved_move_number;
    RebuildGame(full_move_number);
  }
  return COMMAND_DONE;
}

namespace {

// A set-up position starts a game of its own at move 1, with no reply expected:
// the take-backs, history and savegame read the game record from there, so the
// moves of the game before must not be read as this game's. Black to move leaves
// the first slot blank.
void StartGameFromPosition() {
  ClearPonderState();
  game_over = 0;
  // Stores the position as the game's start and restarts the record at move 1.
  ExecuteCommand("savepos=*");
}

}  // namespace

bool SetUpPosition(const char* text) {
  // A refused text leaves the position, and so the game, as it was; only a
  // completed set-up raises the flag.
  const int was_just_set = position_just_set;
  position_just_set = 0;
  LoadFenText(text, 0, FrontEndDialogue() ? FEN_FROM_FRONT_END : FEN_AS_DEFINED);
  if (!position_just_set) {
    position_just_set = was_just_set;
    return false;
  }
  StartGameFromPosition();
  return true;
}

void KeepFenCounters(const char* fen) {
  char fields[6][ARGUMENT_SIZE] = {};
  const int count = std::sscanf(fen, "%4096s %4096s %4096s %4096s %4096s %4096s", fields[0], fields[1],
                                fields[2], fields[3], fields[4], fields[5]);
  if (count < 5) return;
  char* end = nullptr;
  const long clock = std::strtol(fields[4], &end, 10);
  if (*end || clock < 0) return;
  ply_state[0].fifty_count = static_cast<uint8_t>(std::min(clock, 200L));
  game_first_fifty_count = ply_state[0].fifty_count;
  if (count < 6) return;
  const long move = std::strtol(fields[5], &end, 10);
  // A move number the game record could not count up to is not taken.
  if (*end || move < 1 || move > 5000) return;
  game_first_move = static_cast<int>(move);
  full_move_number = game_first_move;
}

int CommandSetboard(const char*) {
  char text[ARGUMENT_SIZE];
  RestOfLine(text, sizeof text);
  SetUpPosition(text);
  return COMMAND_DONE;
}

int CommandEdit(const char*) {
  // A refused board leaves the game as it was, its starting position included.
  if (EditBoard()) StartGameFromPosition();
  return COMMAND_DONE;
}

int CommandWild(const char*) {
  int variant = 0;
  if (WholeNumberArgument(&variant) && variant == 7) {
    std::strcpy(initial_position_text, "4k/5ppp/////PPP/3K/ w ");
    LoadFenText(initial_position_text, 1);
    // Stored again in the complete form that savegame and reset expect.
    StartGameFromPosition();
  } else {
    ReportProblem("sorry, only wild7 implemented at present\n");
  }
  return COMMAND_DONE;
}

int CommandHint(const char*) {
  std::printf("Hint: %s\n", ponder_san);
  return COMMAND_DONE;
}

int CommandPonder(const char*) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  if (!std::strcmp(argument, "on")) {
    ponder_enabled = 1;
    LogPrint(0, "pondering enabled.\n");
  } else if (!std::strcmp(argument, "off")) {
    ponder_enabled = 0;
    LogPrint(0, "pondering disabled.\n");
  } else {
    expected_reply = ParseMove(argument, side_to_move, 0);
    ponder_completed = 0;
  }
  return COMMAND_DONE;
}

int CommandPost(const char*) {
  post_mode = 1;
  return COMMAND_DONE;
}

int CommandNoPost(const char*) {
  post_mode = 0;
  return COMMAND_DONE;
}

int CommandSearch(const char*) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  forced_root_move = ParseMove(argument, side_to_move, 1);
  if (!forced_root_move) forced_root_move = ParseMove(argument, !side_to_move, 1);
  if (!forced_root_move) ReportProblem("illegal move.\n");
  return COMMAND_DONE;
}

int CommandAuto232(const char*) {
  if (auto232_enabled) {
    if (auto232_port) std::fclose(auto232_port);
    auto232_port = nullptr;
    auto232_enabled = 0;
    std::printf("auto232 disabled\n");
    return COMMAND_DONE;
  }
  // The printer port is a file named PRN in the current directory.
  auto232_port = std::fopen("PRN", "w");
  if (!auto232_port) {
    ReportProblem("unable to open PRN for write.\n");
    return COMMAND_DONE;
  }
  auto232_enabled = 1;
  std::printf("auto232 enabled\n");
  TreatOpponentAsProgram();
  tournament_mode = 1;
  return COMMAND_DONE;
}

int CommandXboard(const char*) {
  // The front end may interrupt as soon as it has read the greeting.
  xboard_mode = 1;
  TheConsoleReporter().SetForm(xboard_mode, ics_mode);
  interrupt_only_stops_search = 1;
  std::printf("Chess\n");
  std::fflush(stdout);
  verbose_level = 0;
  resign_threshold = 0;
  return COMMAND_DONE;
}

int CommandIcs(const char*) {
  ics_mode = 1;
  TheConsoleReporter().SetForm(xboard_mode, ics_mode);
  verbose_level = 0;
  resign_threshold = 0;
  return COMMAND_DONE;
}

int CommandPerf(const char*) {
  PerfCommand();
  return COMMAND_DONE;
}

int CommandPerft(const char*) {
  int depth = 0;
  if (!WholeNumberArgument(&depth)) {
    std::printf("perft needs a depth: perft <n>, with n from 1 to %d.\n", MAX_PERFT_DEPTH);
    return COMMAND_DONE;
  }
  PerftCommand(depth);
  return COMMAND_DONE;
}
