// Commands that end the program or leave an input file, the analysis loop,
// and the placeholder for commands that arrive with later parts of the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "book/book.h"
#include "driver/commands.h"
#include "driver/game_position.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/resign.h"
#include "driver/search_input.h"
#include "driver/search_start.h"
#include "driver/shutdown.h"
#include "epd/glue.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "search/iterate.h"

int CommandEnd(const char*) {
  EndOfGameLearning();
  LogPrint(0, "execution complete.\n");
  CloseProgramFiles();
  EpdGlueTerm();
  // Output that never arrived is a failed run, whatever the commands did.
  std::exit(StandardOutputFailed() ? 1 : 0);
}

int CommandExit(const char*) {
  if (analysis_active) return NOT_A_COMMAND;
  if (command_source != stdin) std::fclose(command_source);
  command_source = stdin;
  LogPrint(0, "\n");
  return COMMAND_DONE;
}

int CommandNotAvailable(const char* word) {
  // The arguments are taken all the same, so that none is read as a move.
  char rest[ARGUMENT_SIZE];
  RestOfLine(rest, sizeof rest);
  LogPrint(0, "%s: not available yet.\n", word);
  return COMMAND_DONE;
}

namespace {

// The move number reached by stepping back the given number of half-moves.
int StepBack(int half_moves) {
  // Never past the start of the game.
  for (int i = 0; i < half_moves && !(full_move_number <= 1 && side_to_move); i++) {
    side_to_move = !side_to_move;
    if (!side_to_move) full_move_number--;
  }
  return full_move_number;
}

}  // namespace

int CommandAnalyze(const char*) {
  // Typed inside the analysis loop it changes nothing: a loop within the loop
  // would leave the outer one unable to see its "exit".
  if (analysis_active) return COMMAND_DONE;
  const int saved_fixed_draw_score = fixed_draw_score;
  fixed_draw_score = 1;
  ponder_completed = 0;
  expected_reply = 0;
  analysis_active = 1;
  if (!xboard_mode && verbose_level < 5) verbose_level = 5;
  std::printf("Analyze Mode: type \"exit\" to terminate.\n");
  char token[ARGUMENT_SIZE];
  for (;;) {
    last_line.line_end = 0;
    last_line.line_depth = 0;
    ponder_active = 1;
    KeepGamePosition();
    SearchGame(side_to_move, GameSearchLimits());
    ForgetGamePosition();
    ponder_active = 0;
    if (last_move_from_book) moves_since_book = 0;
    // The token that stopped the search is the first one to take.
    bool have_token = false;
    for (bool first = true;; first = false) {
      if (!xboard_mode) {
        std::printf("analyze.%s(%d): ", side_to_move ? "White" : "Black", full_move_number);
        std::fflush(stdout);
      }
      have_token =
          (first && TakePendingInput(token, sizeof token)) || ReadToken(command_source, token, sizeof token);
      if (!have_token || !std::strstr(token, "timeleft")) break;
    }
    if (!have_token || !std::strcmp(token, "exit")) break;
    const Move move = ParseMove(token, side_to_move, 1);
    if (move) {
      const int level = xboard_mode ? 9 : 1;
      LogPrint(level, "%s(%d): ", side_to_move ? "White" : "Black", full_move_number);
      LogPrint(level, "%s\n", FormatMove(move, side_to_move));
      RecordAndPlay(move, side_to_move);
      side_to_move = !side_to_move;
      if (side_to_move) full_move_number++;
      continue;
    }
    if (!std::strcmp(token, "back")) {
      char count_text[ARGUMENT_SIZE];
      int count = 1;
      if (PeekArgument(count_text, sizeof count_text) && count_text[0]) count = ClampedNumber(count_text);
      if (count < 1) count = 1;
      RebuildGame(StepBack(count));
      continue;
    }
    const uint8_t saved_ponder = ponder_active;
    ponder_active = 0;
    const int result = ExecuteCommand(token);
    ponder_active = saved_ponder;
    if (result == NOT_A_COMMAND) ReportProblem("illegal move.\n");
  }
  analysis_active = 0;
  std::printf("analyze complete.\n");
  fixed_draw_score = saved_fixed_draw_score;
  return COMMAND_DONE;
}
