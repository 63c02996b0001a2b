// Game, interface and clock state owned by the driver and shared by every layer
// that needs it (the search reads the clocks, the evaluation the draw settings).
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/notation_in.h"
#include "board/types.h"

// Game and interface state.
extern int full_move_number;     // full-move number shown in prompts and records
extern FILE* command_source;     // stream tokens are read from
extern int xboard_mode;          // an xboard/winboard front end drives the program
extern int ics_mode;             // an interface program to a chess server drives it
extern int force_mode;           // record moves only, never search
extern int analysis_active;      // the analyze loop is running
extern int game_over;            // the side to move was found checkmated
extern uint8_t think_active;     // a search for the program's move is running
extern uint8_t ponder_active;    // a search on the opponent's time is running
extern int ponder_enabled;       // think on the opponent's time
extern Move expected_reply;      // the move the program expects from the opponent; 0 = none
extern int ponder_completed;     // the last pondering search finished uninterrupted
extern int predicted_move_made;  // the pondered move was played and its search went on
extern int last_search_score;    // score of the last finished search
extern int position_just_set;    // a position was just loaded; no pondering before the next search
extern int ansi_enabled;         // escape sequences around announcements
extern int alarm_char;           // written before the program's move at the console
extern int kibitz_level;         // server commentary levels
extern int whisper_level;
extern int tournament_mode;      // set by "mode tournament"
extern int learning_mode;        // bit 1 book learning, bit 2 position learning
extern int moves_since_book;     // program moves since the last book move
extern int last_move_from_book;  // the program's last move came from the book
extern int last_search_side;     // side_to_move at the last search
extern int fixed_draw_score;     // when set the draw value is draw_score unchanged
extern int draw_score;           // draw value in 1/1000 pawn
extern int time_used;            // hundredths the program spent on its last move
extern int time_used_opponent;   // hundredths the opponent spent on its last move
extern int wait_start_time;      // wall clock when waiting for the opponent began
extern int input_time;           // wall clock when the last token was entered

// Clocks and time controls, in hundredths of a second; moves count for the program.
extern int control_moves;
extern int control_time;
extern int secondary_moves;
extern int secondary_time;
extern int moves_to_control;
extern int own_clock;
extern int opponent_clock;
extern int clock_increment;
extern int sudden_death_mode;  // 1 sudden death, 2 sudden death after the primary control

// Commands and game records.
extern Move forced_root_move;      // the root is restricted to this move; 0 = none
extern int post_mode;              // print the thinking line while searching
extern char ponder_san[80];        // SAN of the move being pondered, or "none"
extern int previous_value;         // score of the program's previous search
extern FILE* auto232_port;         // autoplayer output ("PRN"), or nullptr
extern int opponent_is_program;    // the opponent is known to be a computer
extern int book_select_mode;       // how the book chooses among its moves
extern int book_choice_width;      // how many book moves it chooses among

// Directories of the log and game files, the book and learning files and the
// tablebases; at most MAX_PATH_LENGTH characters each.
constexpr int MAX_PATH_LENGTH = 31;
extern char log_directory[MAX_PATH_LENGTH + 1];
extern char book_directory[MAX_PATH_LENGTH + 1];
extern char tablebase_directory[MAX_PATH_LENGTH + 1];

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
extern int channel_number;           // channel of the "tell" commentary; 0 = none
extern char channel_label[TAG_SIZE]; // its title, or empty

// Settings of the settings commands ("show", "name", "rating").
extern int show_book_statistics;     // the book prints its table of candidate moves
extern int auto_kibitz_opponent;     // the opponent is on the auto-kibitz list
extern int rating_own;               // ratings given by "rating"
extern int rating_opponent;
constexpr int OPPONENT_NAME_SIZE = 64;
extern char opponent_name[OPPONENT_NAME_SIZE];  // as given to "name", in lower case
