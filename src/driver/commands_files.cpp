// Commands that read and write files: game and position files, command files,
// the log, and the directory settings.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "board/fen.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "board/setup.h"
#include "book/book.h"
#include "driver/commands.h"
#include "driver/game_position.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/pgn.h"
#include "eval/phase.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/text.h"
#include "platform/time_text.h"
#include "platform/written_file.h"

namespace {

// The stored starting-position text as a complete FEN: the castling letters and
// the en-passant square split apart, and the two move counters added.
const char* PgnFen(const char* text) {
  static char fen[160];
  char placement[100] = "";
  char side[8] = "w";
  char tail[32] = "";
  std::sscanf(text, "%99s %7s %31s", placement, side, tail);
  char castling[8] = "";
  char target[3] = "-";
  size_t rights = 0;
  for (const char* p = tail; *p; p++) {
    if (std::strchr("KQkq", *p) && rights < sizeof castling - 1) {
      castling[rights++] = *p;
    } else if (*p >= 'a' && *p <= 'h' && p[1] >= '1' && p[1] <= '8') {
      target[0] = p[0];
      target[1] = p[1];
      target[2] = '\0';
      p++;
    }
  }
  castling[rights] = '\0';
  std::snprintf(fen, sizeof fen, "%s %s %s %s %d %d", placement, side, rights ? castling : "-", target,
                game_first_fifty_count, game_first_move);
  return fen;
}

// Reads moves (with PGN tags, comments, variations and move numbers) until "exit"
// or the end. With may_set_up, a FEN tag before the first move sets up the
// game's starting position, as savegame writes it for a game from a set-up.
void ReadMoves(FILE* stream, bool from_file, bool may_set_up) {
  char text[ARGUMENT_SIZE];
  for (;;) {
    if (!from_file) {
      std::printf("read.%s(%d): ", side_to_move ? "White" : "Black", full_move_number);
      std::fflush(stdout);
    }
    const PgnItem item = NextPgnItem(stream, text, sizeof text);
    if (item == PGN_END) break;
    // A file's game ends at its result; the games after it are not read into it.
    if (item == PGN_RESULT) {
      if (from_file) break;
      continue;
    }
    if (item == PGN_TAG) {
      char fen[ARGUMENT_SIZE];
      if (may_set_up && TagValue(text, "FEN", fen, sizeof fen)) {
        char setup[ARGUMENT_SIZE];
        FenForSetup(fen, setup, sizeof setup);
        if (SetUpPosition(setup)) KeepFenCounters(fen);
      }
      SetTagFromLine(text);
      continue;
    }
    may_set_up = false;
    const Move move = ParseMove(text, side_to_move, 1);
    if (!move) {
      if (!from_file) ReportProblem("illegal move.\n");
      continue;
    }
    if (from_file) std::printf("%s ", FormatMove(move, side_to_move));
    if (from_file && !side_to_move && full_move_number % 8 == 0) std::printf("\n");
    RecordAndPlay(move, side_to_move);
    side_to_move = !side_to_move;
    UpdateGamePhase(BoardState, full_move_number);
    if (side_to_move) full_move_number++;
  }
}

}  // namespace

int CommandRead(const char* word) {
  ClearPonderState();
  const bool append = std::strcmp(word, "reada") == 0;
  char name[ARGUMENT_SIZE];
  FILE* stream = command_source;
  const bool from_file = OptionalArgument(name, sizeof name) && name[0];
  if (from_file) {
    stream = std::fopen(name, "r");
    if (!stream) {
      ReportProblem("file %s does not exist.\n", name);
      return COMMAND_DONE;
    }
  } else {
    std::printf("type \"exit\" to terminate.\n");
  }
  if (!append) {
    // A game file's game begins at the standard position unless its FEN tag
    // says otherwise, whatever position was set up before.
    if (from_file) {
      initial_position_text[0] = '\0';
      game_first_move = 1;
      game_first_fifty_count = 0;
    }
    SetUpGameStart();
    // Tags the new game does not set must not keep the values of the last one.
    ResetPgnTags();
  }
  ReadMoves(stream, from_file, from_file && !append);
  moves_since_book = 0;
  if (from_file) {
    std::printf("\n");
    std::fclose(stream);
  }
  return COMMAND_DONE;
}

int CommandSavegame(const char* word) {
  char name[ARGUMENT_SIZE];
  FILE* out = stdout;
  ReplacedFile file;
  // The autoplayer's SR always names its file; savegame's name is optional.
  const bool named = word[0] == 'S' ? NextArgument(name, sizeof name) : OptionalArgument(name, sizeof name);
  if (named && name[0]) {
    out = OpenWrittenFile(file, name);
    if (!out) return COMMAND_DONE;
  }
  const char* result = tag_result[0] ? tag_result : "*";
  WritePgnTags(out, TodayDate(), result);
  if (initial_position_text[0]) {
    // A game from a set-up position names it, as PGN readers need.
    char fen[128];
    CopyText(fen, sizeof fen, initial_position_text);
    fen[std::strcspn(fen, "\n")] = '\0';
    std::fprintf(out, "[SetUp \"1\"]\n[FEN \"%s\"]\n", PgnFen(fen));
  }
  std::fprintf(out, "\n");
  char line[128] = "";
  const int moves = HalfMoveIndex(full_move_number, side_to_move);
  for (int i = 0; i < moves; i++) {
    char san[ARGUMENT_SIZE];
    if (!ReadGameSlot(i, san, sizeof san)) break;
    if (!san[0]) continue;
    char piece[ARGUMENT_SIZE + 16];
    const int number = i / 2 + game_first_move;
    if (i % 2 == 0) std::snprintf(piece, sizeof piece, "%d. %s ", number, san);
    else if (i == 1 && line[0] == '\0') std::snprintf(piece, sizeof piece, "%d... %s ", number, san);
    else std::snprintf(piece, sizeof piece, "%s ", san);
    std::strncat(line, piece, sizeof line - std::strlen(line) - 1);
    if (std::strlen(line) >= 60) {
      std::fprintf(out, "%s\n", line);
      line[0] = '\0';
    }
  }
  std::strncat(line, PgnResult(result), sizeof line - std::strlen(line) - 1);
  std::fprintf(out, "%s\n", line);
  if (out != stdout && !CloseWrittenFile(file, name)) return COMMAND_DONE;
  std::printf("PGN save complete.\n");
  return COMMAND_DONE;
}

int CommandSavepos(const char*) {
  char name[ARGUMENT_SIZE];
  char fen[128];
  const bool named = OptionalArgument(name, sizeof name) && name[0];
  // During a search the board is somewhere in its tree: the game's position
  // is the one written.
  const GamePosition* game = GamePositionNow();
  if (!game) return COMMAND_REFUSED;
  if (named && !std::strcmp(name, "*")) {
    // The game starts anew from here: the moves recorded before no longer lead
    // from its start.
    WriteFenFrom(game->board, game->root, fen, game->side, 0);
    std::snprintf(initial_position_text, sizeof initial_position_text, "%s\n", fen);
    full_move_number = 1;
    game_first_move = 1;
    game_first_fifty_count = 0;
    ClearGameRecord();
    if (!game->side) WriteGameSlot(1, 1, "");
    return COMMAND_DONE;
  }
  WriteFenFrom(game->board, game->root, fen, game->side, 1);
  if (!named) {
    std::printf("setboard %s\n", fen);
    return COMMAND_DONE;
  }
  ReplacedFile file;
  FILE* out = OpenWrittenFile(file, name);
  if (!out) return COMMAND_DONE;
  std::fprintf(out, "setboard %s\n", fen);
  std::fprintf(out, "exit\n");
  if (CloseWrittenFile(file, name)) std::printf("FEN save complete.\n");
  return COMMAND_DONE;
}

namespace {

// The command files read since input last came from standard input, by their
// device and file number: a file that hands over to one of them (itself, or one
// that led to it) would start the chain again, for ever.
constexpr size_t kMostChainedFiles = 16;
struct FileIdentity {
  dev_t device;
  ino_t inode;
};
FileIdentity chained_files[kMostChainedFiles];
size_t chained_count = 0;

bool Identify(FILE* stream, FileIdentity* identity) {
  struct stat status {};
  if (fstat(fileno(stream), &status) != 0) return false;
  *identity = {status.st_dev, status.st_ino};
  return true;
}

// Why the file may not be read next, or nullptr when it may.
const char* RefusedCommandFile(FILE* file) {
  if (command_source == stdin) chained_count = 0;
  auto chained = [](const FileIdentity& identity) {
    for (size_t i = 0; i < chained_count; i++) {
      if (chained_files[i].device == identity.device && chained_files[i].inode == identity.inode) return true;
    }
    return false;
  };
  FileIdentity current{};
  if (command_source != stdin && Identify(command_source, &current) && !chained(current) &&
      chained_count < kMostChainedFiles)
    chained_files[chained_count++] = current;
  FileIdentity wanted{};
  if (!Identify(file, &wanted)) return nullptr;
  if (chained(wanted)) return "is already being read";
  if (chained_count >= kMostChainedFiles) return "would chain more than 16 command files";
  return nullptr;
}

}  // namespace

int CommandInput(const char*) {
  char name[ARGUMENT_SIZE];
  const bool inline_name = HasInlineArgument();
  NextArgument(name, sizeof name);
  char title[ARGUMENT_SIZE] = "";
  if (!inline_name) PeekArgument(title, sizeof title);
  FILE* file = name[0] ? std::fopen(name, "r") : nullptr;
  if (file) {
    if (const char* reason = RefusedCommandFile(file)) {
      // The file being read goes on after the refused line.
      std::fclose(file);
      std::printf("input: %s %s; not read again.\n", name, reason);
      return COMMAND_DONE;
    }
  }
  if (command_source != stdin) std::fclose(command_source);
  command_source = stdin;
  if (!file) {
    ReportProblem("file does not exist.\n");
    return COMMAND_DONE;
  }
  command_source = file;
  if (title[0]) {
    char token[ARGUMENT_SIZE];
    bool after_title = false;
    while (ReadToken(command_source, token, sizeof token)) {
      if (after_title && std::strstr(token, title)) {
        std::printf("title %s\n", token);
        break;
      }
      after_title = std::strcmp(token, "title") == 0;
    }
  }
  return COMMAND_DONE;
}

int CommandLog(const char*) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  if (!std::strcmp(argument, "on")) {
    RenumberLogFiles();
    return COMMAND_DONE;
  }
  if (!std::strcmp(argument, "off")) {
    if (log_stream) std::fclose(log_stream);
    log_stream = nullptr;
    std::remove(log_filename);
    return COMMAND_DONE;
  }
  char* end = nullptr;
  const long wanted = std::strtol(argument, &end, 10);
  char name[ARGUMENT_SIZE];
  PeekArgument(name, sizeof name);
  if (!argument[0] || *end || wanted < 0) {
    LogProblem("usage: log on, log off or log <n> [file]\n");
    return COMMAND_DONE;
  }
  if (log_stream) std::fflush(log_stream);
  FILE* log = std::fopen(log_filename, "r");
  if (!log) {
    ReportProblem("unable to open %s for read.\n", log_filename);
    return COMMAND_DONE;
  }
  char line[128];
  long lines = 0;
  while (std::fgets(line, sizeof line, log)) lines++;
  FILE* out = stdout;
  ReplacedFile file;
  if (name[0]) {
    out = OpenWrittenFile(file, name);
    if (!out) {
      std::fclose(log);
      return COMMAND_DONE;
    }
  }
  std::rewind(log);
  for (long i = 0; std::fgets(line, sizeof line, log); i++) {
    if (i >= lines - wanted) std::fputs(line, out);
  }
  std::fclose(log);
  if (out != stdout) CloseWrittenFile(file, name);
  return COMMAND_DONE;
}

int CommandPath(const char* word) {
  char directory[ARGUMENT_SIZE];
  NextArgument(directory, sizeof directory);
  if (startup_files_opened) {
    LogProblem("ERROR -- this must be used on command line only\n");
    return COMMAND_DONE;
  }
  if (std::strlen(directory) > static_cast<size_t>(MAX_PATH_LENGTH) || !directory[0]) {
    LogProblem("ERROR -- a directory must have 1 to %d characters\n", MAX_PATH_LENGTH);
    return COMMAND_DONE;
  }
  char* target = std::strstr(word, "bookpath")  ? book_directory
                 : std::strstr(word, "logpath") ? log_directory
                 : std::strstr(word, "tbpath")  ? tablebase_directory
                                                : nullptr;
  if (target) std::strcpy(target, directory);
  if (target == book_directory) book_directory_given = 1;
  if (target == tablebase_directory) tablebase_directory_given = 1;
  return COMMAND_DONE;
}
