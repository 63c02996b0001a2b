/*
 * Gives the driver's shared state its storage and start-up values; nothing here runs. Until
 * something changes them, tokens come from standard input, force mode is off and the three
 * directories are the current one, while position_just_set at 1 holds pondering back until a
 * search has run.
 */
#include "driver/globals.h"

FILE* command_source = stdin;
int force_mode = 0;
int game_over = 0;
int position_just_set = 1;
int ansi_enabled = 0;
int alarm_char = 7;
int last_search_side = 0;
int wait_start_time = 0;
int input_time = 0;

int post_mode = 0;
int previous_value = 0;
FILE* auto232_port = nullptr;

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
