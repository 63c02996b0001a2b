#include "driver/game_record.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "book/game_moves.h"
#include "driver/globals.h"
#include "platform/output.h"
#include "platform/problem.h"

int log_number = 1;
char log_filename[MAX_PATH_LENGTH + 16];
char history_filename[MAX_PATH_LENGTH + 16];
FILE* game_record_file = nullptr;
int startup_files_opened = 0;
int game_first_move = 1;
int game_first_fifty_count = 0;

namespace {

// The moves of the game, one SAN a slot ("" for a slot left blank): the game's
// own record. The file is a copy of it for continue mode and for the user, so
// that no take-back depends on a write that may have failed.
std::vector<std::string> recorded_moves;

// Writes slot index of the kept moves into the record file. A failed write is
// reported once and the file is given up; the game goes on from memory.
void CopySlotToFile(size_t index) {
  if (!game_record_file) return;
  const bool written = std::fseek(game_record_file, static_cast<long>(GAME_SLOT_SIZE * index), SEEK_SET) == 0 &&
                       std::fprintf(game_record_file, "%10s ", recorded_moves[index].c_str()) > 0 &&
                       std::fflush(game_record_file) == 0;
  if (written) return;
  std::fclose(game_record_file);
  game_record_file = nullptr;
  LogProblem("unable to write game record file [%s]; the game goes on without it.\n", history_filename);
}

}  // namespace

void BuildLogNames() {
  std::snprintf(log_filename, sizeof log_filename, "%s/log.%03d", log_directory, log_number);
  std::snprintf(history_filename, sizeof history_filename, "%s/game.%03d", log_directory, log_number);
}

bool LogNumberTaken() {
  BuildLogNames();
  // Either file of the pair takes the number: a game record whose log was
  // removed is a game all the same. Anything of that name counts, a folder too.
  struct stat status {};
  return stat(log_filename, &status) == 0 || stat(history_filename, &status) == 0;
}

void ChooseFreeLogNumber() {
  for (log_number = 1; log_number < MAX_LOG_NUMBER; log_number++) {
    if (!LogNumberTaken()) return;
  }
  BuildLogNames();
}

void OpenLogFiles(const char* log_mode, const char* record_mode) {
  if (log_mode) {
    log_stream = std::fopen(log_filename, log_mode);
    if (!log_stream) ReportProblem("unable to open log file [%s].\n", log_filename);
  }
  game_record_file = std::fopen(history_filename, record_mode);
  if (!game_record_file) ReportProblem("unable to open game record file [%s].\n", history_filename);
}

void CloseLogFiles() {
  if (log_stream) std::fclose(log_stream);
  log_stream = nullptr;
  if (game_record_file) std::fclose(game_record_file);
  game_record_file = nullptr;
}

void RenumberLogFiles() {
  CloseLogFiles();
  ChooseFreeLogNumber();
  OpenLogFiles("w", "w+");
  // The game goes on in the new pair: its record starts with the moves so far.
  for (size_t i = 0; i < recorded_moves.size(); i++) CopySlotToFile(i);
}

void ClearRecordedMoves() { recorded_moves.clear(); }

namespace {

std::vector<std::string> set_aside_moves;
FILE* set_aside_file = nullptr;
int set_aside_first_move = 1;
int set_aside_fifty_count = 0;

}  // namespace

void SetAsideGameRecord() {
  set_aside_moves = std::move(recorded_moves);
  recorded_moves.clear();
  set_aside_file = game_record_file;
  game_record_file = nullptr;
  set_aside_first_move = game_first_move;
  set_aside_fifty_count = game_first_fifty_count;
  game_first_move = 1;
  game_first_fifty_count = 0;
}

void RestoreGameRecord() {
  recorded_moves = std::move(set_aside_moves);
  set_aside_moves.clear();
  game_record_file = set_aside_file;
  set_aside_file = nullptr;
  game_first_move = set_aside_first_move;
  game_first_fifty_count = set_aside_fifty_count;
}

void ClearGameRecord() {
  recorded_moves.clear();
  if (!game_record_file) return;
  game_record_file = std::freopen(history_filename, "w+", game_record_file);
  if (!game_record_file) ReportProblem("unable to open game record file [%s].\n", history_filename);
}

void WriteGameSlot(int move_number, Side side, const char* san) {
  // A half-move before the game's start has no slot.
  if (HalfMoveIndex(move_number, side) < 0) return;
  const size_t index = static_cast<size_t>(HalfMoveIndex(move_number, side));
  if (index >= recorded_moves.size()) recorded_moves.resize(index + 1);
  recorded_moves[index] = san;
  CopySlotToFile(index);
}

int ReadGameSlot(int index, char* buffer, size_t size) {
  buffer[0] = '\0';
  if (index < 0 || static_cast<size_t>(index) >= recorded_moves.size()) return 0;
  std::snprintf(buffer, size, "%s", recorded_moves[static_cast<size_t>(index)].c_str());
  return 1;
}

void LogOnly(const char* format, ...) {
  if (!log_stream) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(log_stream, format, args);
  va_end(args);
  FlushLog();
}

int GameMoveText(int index, char* buffer, size_t size) { return ReadGameSlot(index, buffer, size); }
