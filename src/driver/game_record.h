// The numbered log and game-record files, and the game's moves. The moves are
// kept in memory, one SAN a half-move, for the take-backs, "history" and
// "savegame"; the game-record file holds a copy in ten-byte slots for continue
// mode. A record that cannot be written is reported once and the game goes on.
#pragma once

#include <cstddef>
#include <cstdio>

#include "board/types.h"
#include "driver/globals.h"

constexpr int MAX_LOG_NUMBER = 300;  // numbering stops before this
constexpr int GAME_SLOT_SIZE = 10;   // bytes per half-move in the game record

extern int log_number;                               // NNN of the current log.NNN / game.NNN pair
extern char log_filename[MAX_PATH_LENGTH + 16];      // "<log_directory>/log.NNN"
extern char history_filename[MAX_PATH_LENGTH + 16];  // "<log_directory>/game.NNN"
extern FILE* game_record_file;                       // the open game record, or nullptr
extern int startup_files_opened;                     // start-up has opened the log: paths are fixed

// The game's first move number and the half-move clock of its starting
// position: 1 and 0, unless a full FEN with its counters set the game up.
extern int game_first_move;
extern int game_first_fifty_count;

// Index of a half-move: with the game starting at move f, white's move of move
// n is 2(n-f), black's 2(n-f)+1.
inline int HalfMoveIndex(int move_number, Side side) {
  return 2 * (move_number - game_first_move) + (side ? 0 : 1);
}

// Builds both file names from log_directory and log_number.
void BuildLogNames();
// Builds the names for log_number; true when its log or its game record exists.
bool LogNumberTaken();
// The first number from 1 whose pair does not exist yet (stops before 300).
void ChooseFreeLogNumber();
// Opens the current pair: the log with log_mode (none when log_mode is null) and
// the game record with record_mode. Each failure is reported and left unopened.
void OpenLogFiles(const char* log_mode, const char* record_mode);
// Closes the log and the game record where open.
void CloseLogFiles();
// Moves to the first free pair (a new log, a new game record) and copies the
// moves of the game so far into the new record, as the game goes on.
void RenumberLogFiles();

// Empties the game record: a new starting position begins a new game, and the
// old game's moves must never be replayed onto it.
void ClearGameRecord();
// Forgets the game's moves in memory only; the record file is left as it is.
void ClearRecordedMoves();
// Sets the game's moves and its record file aside for a game played in between
// (the referee mode's), leaving an empty record; RestoreGameRecord brings them
// back.
void SetAsideGameRecord();
void RestoreGameRecord();
// Writes san into the slot of the half-move (move_number, side).
void WriteGameSlot(int move_number, Side side, const char* san);
// Reads the slot with index into buffer; an empty slot (never written) gives "".
// Returns 0 when the slot lies beyond the last one written.
int ReadGameSlot(int index, char* buffer, size_t size);

// Writes one line of text to the log file only, when it is open.
void LogOnly(const char* format, ...) __attribute__((format(printf, 1, 2)));
