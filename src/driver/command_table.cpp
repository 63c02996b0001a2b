#include "driver/command_table.h"

#include <cstdio>
#include <cstring>

#include "driver/bench.h"
#include "driver/commands.h"
#include "driver/game_dialogue.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/network_commands.h"
#include "driver/uci.h"
#include "driver/xboard2.h"
#include "platform/input.h"

namespace {

// How a row is compared with the typed word. EXACT takes no abbreviation, which keeps "book" and
// "books" apart; CONTAINS_PATH ignores the row's names; PREFIX_NOT_ED is PREFIX without the single
// word "ed".
enum Matching { PREFIX, EXACT, CONTAINS_PATH, PREFIX_NOT_ED };

struct CommandRow {
  const char* names[2];  // the command and its alternative name, if any
  Matching matching;
  // Must be true for a command that changes what a running search works on, such as the board or
  // the hash tables. DispatchCommand tests it, so the handler is not entered at all.
  bool refused_while_searching;
  int (*handler)(const char* word);
};

// Dispatch order: the first row that accepts the word wins, so the order fixes
// what every abbreviation means.
constexpr CommandRow kCommands[] = {
    {{"alarm", nullptr}, PREFIX, false, CommandAlarm},
    {{"analyze", nullptr}, PREFIX, true, CommandAnalyze},
    {{"annotate", nullptr}, PREFIX, true, CommandAnnotate},
    {{"ansi", nullptr}, PREFIX, false, CommandAnsi},
    {{"auto232", "DR"}, PREFIX, false, CommandAuto232},
    {{"black", nullptr}, PREFIX, true, CommandBlack},
    {{"bench", nullptr}, PREFIX, true, CommandBench},
    {{"book", nullptr}, EXACT, false, CommandBook},
    {{"books", nullptr}, EXACT, false, CommandBook},
    {{"channel", nullptr}, PREFIX, false, CommandChannel},
    {{"clock", nullptr}, PREFIX, false, CommandClock},
    {{"display", nullptr}, PREFIX, false, CommandDisplayBoard},
    {{"depth", nullptr}, EXACT, false, CommandSearchDepth},
    {{"draw", nullptr}, PREFIX, false, CommandIgnored},
    {{"drawscore", nullptr}, PREFIX, false, CommandDrawscore},
    {{"echo", nullptr}, PREFIX, false, CommandEcho},
    // Whole word only, as the commands after "e" keep their abbreviations; an
    // analysis restarts with the new setting.
    {{"elo", nullptr}, EXACT, true, CommandElo},
    {{"edit", nullptr}, PREFIX_NOT_ED, true, CommandEdit},
    {{"end", "quit"}, PREFIX, false, CommandEnd},
    {{"eot", nullptr}, PREFIX, false, CommandIgnored},
    // "eval" before "evalfile": an abbreviation of both is the listing.
    {{"eval", nullptr}, PREFIX, true, CommandEval},
    {{"evalfile", nullptr}, PREFIX, true, CommandEvalfile},
    {{"exit", nullptr}, PREFIX, false, CommandExit},
    {{"force", nullptr}, PREFIX, true, CommandForce},
    {{"history", nullptr}, PREFIX, false, CommandHistory},
    {{"hash", nullptr}, PREFIX, true, CommandHash},
    {{"hashp", nullptr}, PREFIX, true, CommandHashPawn},
    {{"help", nullptr}, PREFIX, false, CommandHelp},
    {{"hint", nullptr}, EXACT, false, CommandHint},
    {{"ics", nullptr}, PREFIX, false, CommandIcs},
    {{"import", nullptr}, PREFIX, true, CommandImport},
    {{"input", nullptr}, PREFIX, true, CommandInput},
    {{"info", nullptr}, PREFIX, false, CommandInfo},
    {{"kibitz", nullptr}, PREFIX, false, CommandKibitz},
    {{"learn", nullptr}, PREFIX, false, CommandLearn},
    {{"level", nullptr}, PREFIX, false, CommandLevel},
    {{"list", nullptr}, PREFIX, false, CommandList},
    {{"log", nullptr}, PREFIX, false, CommandLog},
    {{"mode", nullptr}, PREFIX, false, CommandMode},
    {{"multipv", nullptr}, EXACT, true, CommandMultipv},
    {{"name", nullptr}, PREFIX, false, CommandName},
    {{"new", "AN"}, PREFIX, true, CommandNew},
    {{"noise", nullptr}, PREFIX, false, CommandNoise},
    {{"operator", nullptr}, PREFIX, false, CommandOperator},
    {{"otime", nullptr}, PREFIX, false, CommandOtime},
    {{"logpath", nullptr}, CONTAINS_PATH, false, CommandPath},
    {{"perf", nullptr}, PREFIX, true, CommandPerf},
    {{"perft", nullptr}, PREFIX, true, CommandPerft},
    {{"pgn", nullptr}, PREFIX, false, CommandPgn},
    // Whole word only: no abbreviation of the older commands changes meaning.
    {{"polyglot", nullptr}, EXACT, true, CommandPolyglot},
    {{"ponder", nullptr}, PREFIX, true, CommandPonder},
    {{"post", nullptr}, EXACT, false, CommandPost},
    {{"nopost", nullptr}, EXACT, false, CommandNoPost},
    {{"rating", nullptr}, PREFIX, false, CommandRating},
    {{"remove", nullptr}, EXACT, true, CommandRemove},
    {{"reset", nullptr}, PREFIX, true, CommandReset},
    {{"read", "reada"}, PREFIX, true, CommandRead},
    {{"resign", nullptr}, PREFIX, false, CommandResign},
    {{"savegame", "SR"}, PREFIX, false, CommandSavegame},
    {{"savepos", nullptr}, PREFIX, false, CommandSavepos},
    {{"search", nullptr}, PREFIX, true, CommandSearch},
    {{"settc", nullptr}, PREFIX, true, CommandSettc},
    {{"setboard", nullptr}, PREFIX, true, CommandSetboard},
    {{"score", nullptr}, PREFIX, true, CommandScore},
    {{"sd", nullptr}, PREFIX, false, CommandSearchDepth},
    {{"show", nullptr}, PREFIX, false, CommandShow},
    {{"st", nullptr}, PREFIX, false, CommandSearchTime},
    // After "st", which keeps its abbreviation; the style holds until the next search.
    {{"style", nullptr}, PREFIX, true, CommandStyle},
    {{"test", nullptr}, PREFIX, true, CommandTest},
    {{"time", nullptr}, PREFIX, false, CommandTime},
    {{"timeleft", nullptr}, PREFIX, false, CommandTimeleft},
    {{"trace", nullptr}, PREFIX, false, CommandTrace},
    // After the older "t" commands, which keep their abbreviations.
    {{"threads", nullptr}, PREFIX, true, CommandThreads},
    {{"uci", nullptr}, EXACT, true, CommandUci},
    {{"undo", nullptr}, EXACT, true, CommandUndo},
    {{"usage", nullptr}, PREFIX, false, CommandUsage},
    {{"verbose", nullptr}, PREFIX, false, CommandVerbose},
    {{"whisper", nullptr}, PREFIX, false, CommandWhisper},
    // Loading a position under a running search would wreck its board.
    {{"wild", nullptr}, PREFIX, true, CommandWild},
    {{"white", nullptr}, PREFIX, true, CommandWhite},
    {{"xboard", "winboard"}, PREFIX, false, CommandXboard},
};

// Tests one row only and has no side effects; which of several accepting rows wins is decided by
// the callers' loop from the top.
bool RowAccepts(const CommandRow& row, const char* word) {
  switch (row.matching) {
    case EXACT:
      for (const char* name : row.names) {
        // Most rows have nullptr as their second name, and strcmp on a null pointer is undefined,
        // so the name is tested first.
        if (name && std::strcmp(name, word) == 0) return true;
      }
      return false;
    // One row serves every directory setting: "bookpath" and "tbpath" land here as well as
    // "logpath", and CommandPath picks the directory from the word itself.
    case CONTAINS_PATH: return std::strstr(word, "path") != nullptr;
    case PREFIX_NOT_ED:
      // The bare word "ed" is turned away here and goes on to the later rows; longer forms such as
      // "edit" fall through to the ordinary prefix test.
      if (std::strcmp(word, "ed") == 0) return false;
      [[fallthrough]];
    case PREFIX:
      for (const char* name : row.names) {
        if (name && MatchCommand(name, word)) return true;
      }
      return false;
  }
  return false;
}

// The words of the xboard protocol that the table lacks. They are taken only
// in xboard mode and only as whole words, so no abbreviation changes meaning.
int XboardExtra(const char* word) {
  // Outside xboard mode these words stay unknown, so typing "hard" or "ping" at the console
  // changes nothing.
  if (!xboard_mode) return NOT_A_COMMAND;
  char argument[ARGUMENT_SIZE];
  // Accepted without effect, so that the front end does not get an unknown-command answer.
  if (!std::strcmp(word, "random") || !std::strcmp(word, "computer")) return COMMAND_DONE;
  // These carry the rest of their line: a feature name, a version, a result.
  if (!std::strcmp(word, "accepted") || !std::strcmp(word, "rejected") || !std::strcmp(word, "result")) {
    // The rest of the line is read and dropped; left in the input, its words would be taken for
    // further commands.
    RestOfLine(argument, sizeof argument);
    return COMMAND_DONE;
  }
  if (!std::strcmp(word, "protover")) return CommandProtover();
  if (!std::strcmp(word, "hard") || !std::strcmp(word, "easy")) {
    // The first letter is enough, as only "hard" and "easy" reach this line: 'h' turns pondering
    // on, 'e' turns it off.
    ponder_enabled = word[0] == 'h';
    return COMMAND_DONE;
  }
  if (!std::strcmp(word, "ping")) {
    NextArgument(argument, sizeof argument);
    std::printf("pong %s\n", argument);
    // Output to a pipe is buffered in blocks, so without the flush the front end could wait for a
    // pong that is still in the buffer.
    std::fflush(stdout);
    return COMMAND_DONE;
  }
  return NOT_A_COMMAND;
}

}  // namespace

// Looks the word up without running anything and without regard to a running search. The result is
// the row's first name, so "bookpath" gives "logpath". Words known only to XboardExtra or
// Xboard2Command, such as "ping", give nullptr.
const char* ResolveCommand(const char* word) {
  for (const CommandRow& row : kCommands) {
    if (RowAccepts(row, word)) return row.names[0];
  }
  return nullptr;
}

int DispatchCommand(const char* word) {
  const int result = Dialogue().Command(word);
  if (result != NOT_A_COMMAND) return result;
  for (const CommandRow& row : kCommands) {
    if (!RowAccepts(row, word)) continue;
    if (row.refused_while_searching && (think_active || ponder_active)) return COMMAND_REFUSED;
    // A command still to come names itself in full, whatever abbreviation was typed.
    const bool placeholder = row.handler == CommandNotAvailable;
    return row.handler(placeholder ? row.names[0] : word);
  }
  return XboardExtra(word);
}
