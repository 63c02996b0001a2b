// Game, interface and settings state that only the driver reads. The state that
// lower layers read lives with them (the game's position and move counter with
// the board, the interface modes with the output, clocks and draw settings with
// the search); their headers are included here, with the driver's own search
// state and ponder state, so that every driver file sees the whole program state
// through this one header.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/game.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "board/types.h"
#include "book/learn.h"
#include "driver/activity.h"
#include "driver/console_report.h"
#include "driver/ponder.h"
#include "platform/output.h"
#include "search/clocks.h"
#include "search/draw.h"
#include "search/limits.h"
#include "search/search_state.h"

// Game and interface state.
extern FILE* command_source;   // stream tokens are read from
extern int force_mode;         // record moves only, never search
extern int game_over;          // the side to move was found checkmated
extern int position_just_set;  // a position was just loaded; no pondering before the next search
extern int ansi_enabled;       // escape sequences around announcements
extern int alarm_char;         // written before the program's move at the console
extern int last_search_side;   // side_to_move at the last search
extern int wait_start_time;    // wall clock when waiting for the opponent began
extern int input_time;         // wall clock when the last token was entered

// Commands and game records.
extern int post_mode;       // print the thinking line while searching
extern int previous_value;  // score of the program's previous search
extern FILE* auto232_port;  // autoplayer output ("PRN"), or nullptr

// Directories of the log and game files, the book and learning files and the
// tablebases; at most MAX_PATH_LENGTH characters each, so that the names of
// the files in them stay within the longest path the system takes (4096).
constexpr int MAX_PATH_LENGTH = 4064;
extern char log_directory[MAX_PATH_LENGTH + 1];
extern char book_directory[MAX_PATH_LENGTH + 1];
extern char tablebase_directory[MAX_PATH_LENGTH + 1];
// Set when the command line named the book folder (bookpath=) or the
// tablebase folder (tbpath=): the installed data folder is then not looked at.
extern int book_directory_given;
extern int tablebase_directory_given;

// PGN tag values: read by "read", set by "pgn", written by "savegame".
constexpr int TAG_SIZE = 32;
extern char tag_event[TAG_SIZE];
extern char tag_site[TAG_SIZE];
extern char tag_round[TAG_SIZE];
extern char tag_date[TAG_SIZE];
extern char tag_white[TAG_SIZE];
extern char tag_white_elo[TAG_SIZE];
extern char tag_black[TAG_SIZE];
extern char tag_black_elo[TAG_SIZE];
extern char tag_result[TAG_SIZE];

// Resignation: resign when losing by more than this many pawns; 0 = never.
extern int8_t resign_threshold;

// Commentary for a chess server.
extern int channel_number;            // channel of the "tell" commentary; 0 = none
extern char channel_label[TAG_SIZE];  // its title, or empty
// The learning settings ("learn", "rating", "name") live with the learning: book/learn.h.
