#include "driver/globals.h"

int full_move_number = 1;
FILE* command_source = stdin;
int xboard_mode = 0;
int ics_mode = 0;
int force_mode = 0;
int analysis_active = 0;
int game_over = 0;
uint8_t think_active = 0;
uint8_t ponder_active = 0;
int ponder_enabled = 1;
Move expected_reply = 0;
int ponder_completed = 0;
int predicted_move_made = 0;
int last_search_score = 0;
int position_just_set = 1;
int ansi_enabled = 0;
int alarm_char = 7;
int kibitz_level = 0;
int whisper_level = 0;
int tournament_mode = 0;
int learning_mode = 3;
int moves_since_book = 0;
int last_move_from_book = 0;
int last_search_side = 0;
int fixed_draw_score = 0;
int draw_score = 0;
int time_used = 0;
int time_used_opponent = 0;
int wait_start_time = 0;
int input_time = 0;

int control_moves = 60;
int control_time = 180000;
int secondary_moves = 30;
int secondary_time = 90000;
int moves_to_control = 60;
int own_clock = 180000;
int opponent_clock = 180000;
int clock_increment = 0;
int sudden_death_mode = 0;

Move forced_root_move = 0;
int post_mode = 0;
char ponder_san[80] = "none";
int previous_value = 0;
FILE* auto232_port = nullptr;
int opponent_is_program = 0;
int book_select_mode = 2;
int book_choice_width = 5;

char log_directory[MAX_PATH_LENGTH + 1] = ".";
char book_directory[MAX_PATH_LENGTH + 1] = ".";
char tablebase_directory[MAX_PATH_LENGTH + 1] = ".";

char tag_event[TAG_SIZE] = "Private Match";
char tag_site[TAG_SIZE] = "Marlix home";
char tag_round[TAG_SIZE] = "1";
char tag_date[TAG_SIZE] = "????.??.??";
char tag_white[TAG_SIZE] = "unknown";
char tag_white_elo[TAG_SIZE] = "";
char tag_black[TAG_SIZE] = "unknown";
char tag_black_elo[TAG_SIZE] = "";
char tag_result[TAG_SIZE] = "";

int8_t resign_threshold = 5;

int channel_number = 0;
char channel_label[TAG_SIZE] = "";

int show_book_statistics = 0;
int auto_kibitz_opponent = 0;
int rating_own = 0;
int rating_opponent = 0;
char opponent_name[OPPONENT_NAME_SIZE] = "";
