#include "driver/startup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "board/consistency.h"
#include "board/tables.h"
#include "book/book.h"
#include "book/learn.h"
#include "driver/bench.h"
#include "driver/clock_text.h"
#include "driver/commands.h"
#include "driver/data_folder.h"
#include "driver/datagen.h"
#include "driver/front_end_output.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/main_loop.h"
#include "driver/uci.h"
#include "driver/usage.h"
#include "driver/version.h"
#include "epd/glue.h"
#include "eval/masks.h"
#include "eval/pawns.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/signals.h"
#include "search/report.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/transposition.h"

namespace {

bool IsTimeControlArgument(const char* argument) {
  return std::isdigit(static_cast<unsigned char>(argument[0]));
}

bool IsPathArgument(const char* argument) { return std::strstr(argument, "path") != nullptr; }

// A number made only of digits, held at 100000 so that the clocks cannot
// overflow; false for anything else.
bool WholeNumber(const char* text, int* value) {
  constexpr int kMost = 100000;
  if (!text || !text[0]) return false;
  int number = 0;
  for (const char* p = text; *p; p++) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    number = std::min(kMost, number * 10 + (*p - '0'));
  }
  *value = number;
  return true;
}

// A control's base: minutes, or minutes:seconds ("0:30"); false for anything else.
bool ControlBase(const char* text, int* hundredths) {
  const char* colon = std::strchr(text, ':');
  int number = 0;
  if (colon) {
    const std::string minutes(text, colon);
    if (!WholeNumber(minutes.c_str(), &number) || !WholeNumber(colon + 1, &number)) return false;
  } else if (!WholeNumber(text, &number)) {
    return false;
  }
  *hundredths = BaseTimeHundredths(text);
  return true;
}

// First pass: the time-control pair and the path settings, before any file opens.
void FirstPass(int argc, char** argv, int first) {
  for (int i = first; i < argc; i++) {
    if (IsTimeControlArgument(argv[i])) {
      int moves = 0;
      int base = 0;
      // A control of no moves would never be reached.
      if (!WholeNumber(argv[i], &moves) || moves < 1 || i + 1 >= argc || !ControlBase(argv[i + 1], &base)) {
        std::printf("a time control needs two numbers: moves and minutes (as in: marlix 40 30).\n");
        if (i + 1 < argc && !IsTimeControlArgument(argv[i + 1])) continue;
        i++;
        continue;
      }
      i++;
      control_moves = secondary_moves = moves;
      // Kept in hundredths of a second like every clock.
      control_time = own_clock = opponent_clock = secondary_time = base;
      moves_to_control = moves;
      clock_increment = 0;
    } else if (IsPathArgument(argv[i])) {
      ExecuteCommand(argv[i]);
    }
  }
}

// The commands of the command line read any argument they ask for from an empty
// stream: one given there without its argument must not take the first token
// of the input, which belongs to the session.
struct QuietInput {
  FILE* stream = nullptr;
  dev_t device = 0;
  ino_t inode = 0;
};

QuietInput OpenQuietInput() {
  QuietInput quiet;
  quiet.stream = std::tmpfile();
  struct stat status {};
  if (!quiet.stream) return quiet;
  if (fstat(fileno(quiet.stream), &status) != 0) {
    std::fclose(quiet.stream);
    quiet.stream = nullptr;
    return quiet;
  }
  quiet.device = status.st_dev;
  quiet.inode = status.st_ino;
  command_source = quiet.stream;
  return quiet;
}

// Back to standard input, unless a command chose another stream. "input" and
// "exit" close the empty stream themselves, and the file "input" opens may even
// get its address, so the stream is recognised by its file, which has no name.
void CloseQuietInput(const QuietInput& quiet) {
  if (!quiet.stream || command_source == stdin) return;
  struct stat status {};
  const bool still_quiet = fstat(fileno(command_source), &status) == 0 && status.st_nlink == 0 &&
                           status.st_dev == quiet.device && status.st_ino == quiet.inode;
  if (!still_quiet) return;
  std::fclose(command_source);
  command_source = stdin;
}

// The files start-up makes when they are not there yet, and the size it left
// each at: a UCI dialogue that begins later removes those nothing has used.
struct StartupFile {
  char path[2 * MAX_PATH_LENGTH + 16];
  bool created;
  long long size;
};
constexpr const char* kLearningFileNames[] = {"book.lrn", "position.bin", "position.lrn"};
StartupFile learning_files[std::size(kLearningFileNames)];
// The log pair start-up opened was new (not the pair continue mode goes on in).
bool log_pair_created = false;
int startup_log_number = 0;

long long FileSize(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

void OpenLearningFilesNoting(const char* directory) {
  for (size_t i = 0; i < std::size(kLearningFileNames); i++) {
    StartupFile& file = learning_files[i];
    std::snprintf(file.path, sizeof file.path, "%s/%s", directory, kLearningFileNames[i]);
    file.created = FileSize(file.path) < 0;
  }
  OpenLearningFiles(directory);
  for (StartupFile& file : learning_files) {
    file.size = FileSize(file.path);
    file.created = file.created && file.size >= 0;
  }
}

void OpenStartupFiles(int continue_mode) {
  ChooseFreeLogNumber();
  if (continue_mode) {
    if (log_number > 1) log_number--;
    BuildLogNames();
    log_stream = std::fopen(log_filename, "r+");
    game_record_file = std::fopen(history_filename, "r+");
    if (log_stream && game_record_file) {
      // The log goes on after what the previous run wrote.
      std::fseek(log_stream, 0, SEEK_END);
      startup_files_opened = 1;
      ExecuteCommandFormatted("read=%s", history_filename);
      return;
    }
    CloseLogFiles();
    std::printf("\nsorry.  nothing to continue.\n\n");
    // A fresh pair, at the first free number so that no earlier file is overwritten.
    ChooseFreeLogNumber();
  }
  OpenLogFiles("w", "w+");
  startup_files_opened = 1;
  log_pair_created = true;
  startup_log_number = log_number;
}

}  // namespace

namespace {

// The transposition tables and the pawn hash table at their configured sizes;
// when either cannot be had, none is kept.
void AllocateHashTables() {
  const bool tables = SetTransTableEntries(DEFAULT_TRANS_TABLE_ENTRIES);
  const bool pawns = tables && ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES);
  if (tables && pawns) return;
  if (!tables) LogProblem("malloc() failed, not enough memory.\n");
  SetTransTableEntries(0);
  ResizePawnHashTable(0);
}

// The fixed tables of the board and of the evaluation, built before anything
// runs; the searches report to the console until a front end takes over.
void BuildTables() {
  StartupTables();
  InitEvaluationMasks();
  InstallReporter(&TheConsoleReporter());
}

}  // namespace

void StartupInit(int continue_mode) {
  BuildTables();
  SetUpGameStart();
  EpdGlueInit();
  CheckPosition(BoardState, 0, 0, "Main(0)", last_search.nodes);
  OpenBookFiles(book_directory);
  OpenLearningFilesNoting(book_directory);
  OpenStartupFiles(continue_mode);
  AllocateHashTables();
}

void RemoveUntouchedStartupFiles() {
  // No file is written from here on unless an option asks for it.
  CloseLearningFiles();
  for (const StartupFile& file : learning_files) {
    if (file.created && FileSize(file.path) == file.size) std::remove(file.path);
  }
  // The log pair is the session's record once anything but start-up and this
  // command has been read, or a move has been recorded.
  const bool was_open = log_stream || game_record_file;
  CloseLogFiles();
  const bool untouched = log_pair_created && log_number == startup_log_number && TokensReadFromInput() <= 1 &&
                         FileSize(history_filename) <= 0;
  if (was_open && untouched) {
    std::remove(log_filename);
    std::remove(history_filename);
  }
}

void StartupWithoutFiles() {
  BuildTables();
  SetUpGameStart();
  CheckPosition(BoardState, 0, 0, "Main(0)", last_search.nodes);
  AllocateHashTables();
  epd_hook_enabled = 1;
  InstallSignalHandlers();
}

void ProgramEntry(int argc, char** argv) {
  // "marlix bench [classic|modern]" prints the signature of the search style
  // (classic by default) and leaves, opening no file.
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "bench") == 0) {
    const int style = argc == 3 ? SearchStyleFromName(argv[2]) : STYLE_CLASSIC;
    if (style < 0) {
      std::printf("bench: %s is not a search style (classic or modern).\n", argv[2]);
      std::exit(1);
    }
    search_style = style;
    BuildTables();
    SetUpGameStart();
    std::exit(RunBench(BENCH_DEPTH) ? 0 : 1);
  }
  // "marlix datagen NAME=VALUE ..." plays self-play games for training data and
  // leaves, opening no file but its own.
  if (argc >= 2 && std::strcmp(argv[1], "datagen") == 0) {
    BuildTables();
    SetUpGameStart();
    std::exit(RunDatagen(argc - 2, argv + 2));
  }
  // The conventions of every command-line program, and the UCI mode; none of
  // them writes a log or game file.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage();
    std::exit(0);
  }
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0)) {
    std::printf("Marlix %s\n", kVersion);
    std::exit(0);
  }
  if (argc == 2 && std::strcmp(argv[1], "uci") == 0) RunUciFromCommandLine();
  HoldStartupOutput();
  IgnoreWriteSignals();
  const int continue_mode = argc > 1 && std::strcmp(argv[1], "c") == 0;
  const int first = continue_mode ? 2 : 1;
  const QuietInput quiet = OpenQuietInput();
  FirstPass(argc, argv, first);
  UseDataFolderWhereNeeded();
  StartupInit(continue_mode);
  LogPrint(1, "\nMarlix v%s\n\n", kVersion);
  // The greetings answer a mode set before start-up; the commands of the
  // command line run after them.
  if (ics_mode) std::printf("*whisper Hello from Marlix v%s !\n", kVersion);
  if (xboard_mode) std::printf("kibitz Hello from Marlix v%s !\n", kVersion);
  for (int i = first; i < argc; i++) {
    if (IsTimeControlArgument(argv[i]) || IsPathArgument(argv[i])) continue;
    if (ExecuteCommand(argv[i]) == NOT_A_COMMAND && argv[i][0])
      std::printf("%s is no command; ignored.\n", argv[i]);
  }
  CloseQuietInput(quiet);
  epd_hook_enabled = 1;
  if (FILE* rc = std::fopen("marlix.rc", "r")) command_source = rc;
  InstallSignalHandlers();
  std::fflush(stdout);
  MainLoop();
}
