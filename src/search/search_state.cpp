/*
 * Holds the state that the search functions share, mostly as arrays indexed by ply, and the two
 * steps that build the principal line. Move lists lie end to end in move_buffer, where the start
 * of ply + 1 is also the end of ply's list.
 */
#include "search/search_state.h"

Move move_buffer[MOVE_BUFFER_SIZE];
Move* move_list_start[PLY_ARRAY_SIZE + 1] = {move_buffer, move_buffer, move_buffer};
Move ply_move[PLY_ARRAY_SIZE];
LineRecord principal_line[PLY_ARRAY_SIZE];
SelectStatus next_status[PLY_ARRAY_SIZE];
uint8_t ply_in_check[PLY_ARRAY_SIZE];
uint8_t extension_flags[PLY_ARRAY_SIZE];
uint8_t ply_phase[PLY_ARRAY_SIZE];
Move table_move[PLY_ARRAY_SIZE];
int sort_scratch[MOVE_BUFFER_SIZE];

uint8_t search_aborted = 0;
int time_stop = 0;
// One point outside the mate scores on either side, so that no score falls on the edge.
int root_window_low = -MATE - 1;
int root_window_high = MATE + 1;
int root_score = 0;
int current_iteration = 0;
int fail_high_flag = 0;
int fail_low_flag = 0;
int obvious_move = 0;
uint8_t root_started[MAX_MOVES_PER_POSITION];
int nodes_until_check = 10000;
int check_interval = 10000;
int selective_depth = 0;
int noise_nodes = 10000;
Move opponent_last_move = 0;

int puzzle_active = 0;
int annotation_active = 0;
int search_only_move = 0;
uint8_t book_search = 0;
int analysis_active = 0;
uint8_t think_active = 0;
uint8_t ponder_active = 0;
int last_search_score = 0;
Move forced_root_move = 0;
int last_move_from_book = 0;

void EndLineHere(int ply) {
  LineRecord& line = principal_line[ply - 1];
  line.path[ply - 1] = ply_move[ply - 1];
  line.line_end = static_cast<uint8_t>(ply - 1);
  line.line_source = 0;
  line.line_depth = static_cast<uint8_t>(current_iteration);
}

// With ply 3 and a line ending at 5, path[3..5] moves from record 3 to record 2 and ply_move[2]
// goes in front. Slots nearer the root are filled as the callers back up in turn.
void BackUpLine(int ply) {
  const LineRecord& from = principal_line[ply];
  LineRecord& to = principal_line[ply - 1];
  for (int i = ply; i <= from.line_end; i++) to.path[i] = from.path[i];
  to.line_end = from.line_end;
  to.line_source = from.line_source;
  to.line_depth = from.line_depth;
  to.path[ply - 1] = ply_move[ply - 1];
}
