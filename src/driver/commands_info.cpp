// Information commands: the game's moves, the settings in force, the board and
// the evaluation.
#include <cstdio>

#include "board/display.h"
#include "board/position.h"
#include "driver/commands.h"
#include "driver/game_position.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/version.h"
#include "eval/listing.h"
#include "eval/pawns.h"
#include "platform/output.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/transposition.h"

int CommandHistory(const char*) {
  std::printf("    white       black\n");
  const int half_moves = HalfMoveIndex(full_move_number, side_to_move);
  char san[GAME_SLOT_SIZE + 2];
  for (int i = 0; i < half_moves; i++) {
    if (i % 2 == 0) std::printf("%3d", i / 2 + game_first_move);
    if (!ReadGameSlot(i, san, sizeof san)) san[0] = '\0';
    std::printf("  %-10s", san);
    if (i % 2 == 1) std::printf("\n");
  }
  if (!side_to_move) std::printf("  ...\n");
  return COMMAND_DONE;
}

int CommandInfo(const char*) {
  constexpr int kMinute = 6000;
  LogPrint(0, "Marlix version %s\n", kVersion);
  // Words are counted in 64 bits: the largest tables hold more than an int counts.
  LogPrint(0, "hash table memory = %lld 64-bit words.\n", 12LL * trans_table_entries);
  LogPrint(0, "pawn hash table memory = %lld 64-bit words.\n", 2LL * static_cast<long long>(pawn_hash.count));
  switch (sudden_death_mode) {
    case 0:
      LogPrint(0, "%d moves/%d minutes %d seconds primary time control\n", control_moves,
               control_time / kMinute, control_time / 100 % 60);
      LogPrint(0, "%d moves/%d minutes %d seconds secondary time control\n", secondary_moves,
               secondary_time / kMinute, secondary_time / 100 % 60);
      break;
    case 1: LogPrint(0, " game/%d minutes primary time control\n", control_time / kMinute); break;
    default:
      LogPrint(0, "%d moves/%d minutes primary time control\n", control_moves, control_time / kMinute);
      LogPrint(0, "game/%d minutes secondary time control\n", secondary_time / kMinute);
      break;
  }
  if (clock_increment) LogPrint(0, "increment %d seconds.\n", clock_increment / 100);
  // The default style keeps the report as it always was.
  if (search_style != STYLE_CLASSIC) LogPrint(0, "search style %s.\n", SearchStyleName(search_style));
  if (SearchThreads() != 1) LogPrint(0, "search threads %d.\n", SearchThreads());
  if (analysis_lines != 1) LogPrint(0, "analysis lines %d.\n", analysis_lines);
  if (strength_elo) LogPrint(0, "playing strength limited to %d Elo.\n", strength_elo);
  return COMMAND_DONE;
}

int CommandDisplayBoard(const char*) {
  char table[ARGUMENT_SIZE];
  if (!OptionalArgument(table, sizeof table) || !table[0]) {
    // During a search the board is somewhere in its tree: the game's is shown.
    const GamePosition* game = GamePositionNow();
    if (!game) return COMMAND_REFUSED;
    PrintBoardFrom(stdout, game->board);
    return COMMAND_DONE;
  }
  // The tables are rebuilt for the position, which must not happen under a search.
  if (think_active || ponder_active) return COMMAND_REFUSED;
  if (!PrintEvaluationTable(table, BoardState, MainWorker().eval, side_to_move, full_move_number))
    std::printf("display: no table %s (pawn, knight, bishop, rook, queen or king)\n", table);
  return COMMAND_DONE;
}

int CommandScore(const char*) {
  PrintScoreBreakdown(BoardState, MainWorker().eval, side_to_move, full_move_number);
  return COMMAND_DONE;
}
