#include "driver/game_record.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "book/game_moves.h"
#include "driver/globals.h"
#include "platform/output.h"

int log_number = 1;
char log_filename[64];
char history_filename[64];
FILE* game_record_file = nullptr;
int startup_files_opened = 0;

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
    if (!log_stream) std::printf("unable to open log file [%s].\n", log_filename);
  }
  game_record_file = std::fopen(history_filename, record_mode);
  if (!game_record_file) std::printf("unable to open game record file [%s].\n", history_filename);
}

void CloseLogFiles() {
  if (log_stream) std::fclose(log_stream);
  log_stream = nullptr;
  if (game_record_file) std::fclose(game_record_file);
  game_record_file = nullptr;
}

void RenumberLogFiles() {
  std::string moves;
  if (game_record_file) {
    std::fflush(game_record_file);
    std::rewind(game_record_file);
    char block[512];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, game_record_file)) > 0) moves.append(block, got);
  }
  // The free number may be the current one (after "log off" deleted its log), so
  // the moves are held before the new record replaces the old.
  CloseLogFiles();
  ChooseFreeLogNumber();
  OpenLogFiles("w", "w+");
  if (game_record_file && !moves.empty()) {
    std::fwrite(moves.data(), 1, moves.size(), game_record_file);
    std::fflush(game_record_file);
  }
}

void ClearGameRecord() {
  if (!game_record_file) return;
  game_record_file = std::freopen(history_filename, "w+", game_record_file);
  if (!game_record_file) std::printf("unable to open game record file [%s].\n", history_filename);
}

void WriteGameSlot(int move_number, Side side, const char* san) {
  if (!game_record_file || move_number < 1) return;
  std::fseek(game_record_file, static_cast<long>(GAME_SLOT_SIZE) * HalfMoveIndex(move_number, side), SEEK_SET);
  std::fprintf(game_record_file, "%10s ", san);
  std::fflush(game_record_file);
}

int ReadGameSlot(int index, char* buffer, size_t size) {
  buffer[0] = '\0';
  if (!game_record_file || index < 0) return 0;
  std::fflush(game_record_file);
  if (std::fseek(game_record_file, static_cast<long>(GAME_SLOT_SIZE) * index, SEEK_SET) != 0) return 0;
  char raw[GAME_SLOT_SIZE + 1];
  const size_t got = std::fread(raw, 1, GAME_SLOT_SIZE, game_record_file);
  // Every written slot is whole; the blank that follows the last one is none.
  if (got < GAME_SLOT_SIZE) return 0;
  // A slot holds its SAN right-aligned; a slot never written reads as zero bytes.
  size_t length = 0;
  for (size_t i = 0; i < got; i++) {
    const char c = raw[i];
    if (c == ' ' || c == '\0' || c == '\n') continue;
    if (length + 1 < size) buffer[length++] = c;
  }
  buffer[length] = '\0';
  return 1;
}

void LogOnly(const char* format, ...) {
  if (!log_stream) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(log_stream, format, args);
  va_end(args);
  std::fflush(log_stream);
}

int GameMoveText(int index, char* buffer, size_t size) { return ReadGameSlot(index, buffer, size); }
