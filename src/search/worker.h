// One search thread's state. A worker searches its own copy of the root position
// and keeps everything its search changes: the per-ply arrays and move lists,
// the line records, both styles' move-ordering memory, the static-value
// corrections, the evaluation's caches, the counters and its stop flag. What
// workers share stays outside: the settings, the game, the transposition table
// and the constant tables.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/movegen.h"
#include "board/position.h"
#include "eval/eval_state.h"
#include "eval/network_stack.h"
#include "search/limits.h"
#include "search/search_state.h"

struct SearchControl;
struct SearchStyle;

// Room for the text of a line: SAN moves, each after a blank.
constexpr int LINE_TEXT_SIZE = 1024;

// The classic selector's history picks of a node: a scan ranks the slots with a
// positive history score, greatest first and earlier first on ties; the picks
// that follow take them in that order while no history score has been credited
// since.
constexpr int HISTORY_PICKS = 4;
struct HistoryRanking {
  Move* slots[HISTORY_PICKS];
  int count;
  int next;
  uint64_t credits;  // history_credits when the scan ran
};

// The classic style's ordering memory: two killer moves per ply with their hit
// counts, and the history table.
struct ClassicOrdering {
  Move killer_first[PLY_ARRAY_SIZE];
  Move killer_second[PLY_ARRAY_SIZE];
  int killer_first_count[PLY_ARRAY_SIZE];
  int killer_second_count[PLY_ARRAY_SIZE];
  int history_score[2][4096];  // [side][from * 64 + to]: how often a quiet move caused a cut-off
  // Credits to history_score in the search, so that the selector knows when the
  // scores it ranked a node's moves by may have moved.
  uint64_t history_credits;
  HistoryRanking history_ranking[PLY_ARRAY_SIZE];
};

namespace modern {

// What the rules did in the current search (reset with the other statistics).
struct RuleCounters {
  uint64_t null_tries;          // null moves searched
  uint64_t null_cutoffs;        // null moves that failed high (verified where due)
  uint64_t null_verifications;  // fail highs checked by a search without the null move
  uint64_t null_refuted;        // of those, the ones the verification did not confirm
  uint64_t reductions;          // late moves searched reduced
  uint64_t researches;          // reduced moves re-searched at full depth after a fail high
};

// The modern style's ordering memory: butterfly, continuation and capture
// histories, killers and counter moves.
struct Ordering {
  int16_t butterfly_history[2][4096];               // [side][from + 64 * to]
  int16_t continuation_history[2][16][64][16][64];  // [plies back - 1][piece][to][piece][to]
  Move killer_moves[PLY_ARRAY_SIZE][2];
  Move counter_moves[16][64];            // reply to [piece][to] of the last move
  int16_t capture_history[2][8][64][8];  // [side][piece][to][captured piece]
  // Whether the search has used the tables since they were last cleared: until
  // it has they hold only zeros, and clearing or halving them changes nothing.
  bool used;
  // The picker's sort keys, by the slot's place in the move buffer: the plies'
  // lists never overlap, so every ply keeps its keys while its children search.
  int keys[MOVE_BUFFER_SIZE];
};

// The correction of the static value: a running mean of (search result - static
// value) per side and pawn structure, in 1/256 unit.
constexpr int kCorrectionSlots = 16384;
struct Correction {
  int32_t eval_correction[2][kCorrectionSlots];
  bool used;  // whether any entry may be nonzero
};

// The nodes an iteration spent below each root move, and the sort keys made of them.
struct RootNotes {
  Move moves[MAX_MOVES_PER_POSITION];
  uint64_t nodes[MAX_MOVES_PER_POSITION];
  int count;
  int keys[MAX_MOVES_PER_POSITION];
};

// What the modern clock remembers of the iterations so far.
struct ClockNotes {
  Move best;           // the best move of the last iteration
  int stable;          // iterations in a row that ended with it
  int previous_value;  // the last iteration's score
  int iterations;      // iterations ended in this search
};

}  // namespace modern

// Several lines at the root: each iteration searches the best line, then the
// best line without the first moves of the lines found before it, and so on;
// the lines are ranked by their scores when the iteration ends.
constexpr int MAX_ROOT_LINES = 256;
struct RankedLine {
  LineRecord line;
  int score;
  int depth;  // the iteration that found it
};
struct RootLines {
  int count;                         // lines each iteration looks for (0 or 1: the best alone)
  int shown;                         // of those, the ones reported
  int index;                         // the line the root search looks for now (0: the best)
  int ranked;                        // lines in order[] (the last iteration's, or fewer)
  RankedLine found[MAX_ROOT_LINES];  // this iteration's lines, in the order searched
  RankedLine order[MAX_ROOT_LINES];  // the ranking after the last iteration
};

// Counters a search keeps for its reports, reset at the start of every search.
// The node counts are read by the first worker while the others run.
struct SearchCounters {
  std::atomic<uint64_t> nodes_full{0};        // interior nodes searched
  std::atomic<uint64_t> nodes_quiescence{0};  // quiescence nodes searched
  uint32_t ext_checks;                        // moves extended for giving check
  uint32_t ext_recaps;                        // moves extended as recaptures
  uint32_t ext_pawns;                         // pawn pushes to the seventh rank or passed-pawn pushes extended
  uint32_t ext_1rep;                          // only replies extended
  uint32_t tb_probes;                         // endgame tablebase probes made
  uint32_t tb_probes_successful;              // tablebase probes that found the position
  modern::RuleCounters rules;
};

// Adds one to a counter that only its own worker writes: a plain load and store,
// no locked instruction, yet safe for another thread to read.
inline void Count(std::atomic<uint64_t>& counter) {
  counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Workers are made by value-initialisation (new Worker() or make_unique), which
// zeroes every field the initialisers below leave out.
struct Worker {
  int id = 0;  // 0 for the first worker, which reports, polls the input and keeps the clock

  Position pos;    // the position it searches, from its copy of the root
  EvalState eval;  // the evaluation's caches and counter

  // Per-ply arrays (the root is ply 1).
  Move move_buffer[MOVE_BUFFER_SIZE];  // every ply's move list, end to end
  Move* move_list_start[PLY_ARRAY_SIZE + 1] = {move_buffer, move_buffer,
                                               move_buffer};  // list of ply p:
                                                              // [start[p], start[p+1])
  Move ply_move[PLY_ARRAY_SIZE];                              // the move being searched at each ply
  LineRecord principal_line[PLY_ARRAY_SIZE];                  // best line found below each ply
  SelectStatus next_status[PLY_ARRAY_SIZE];                   // move selector state per ply
  uint8_t ply_in_check[PLY_ARRAY_SIZE];                       // side to move at the ply is in check
  uint8_t extension_flags[PLY_ARRAY_SIZE];                    // 1 check, 2 recapture, 4 pawn push, 8 one reply
  uint8_t ply_phase[PLY_ARRAY_SIZE];                          // selector phase that produced ply_move
  Move table_move[PLY_ARRAY_SIZE];                            // move suggested by the table or by IID
  int sort_scratch[MOVE_BUFFER_SIZE];                         // sort keys, by position in the list

  // The root and the iteration.
  uint8_t search_aborted = 0;  // set to unwind the whole search at once
  int root_window_low = -MATE - 1;
  int root_window_high = MATE + 1;
  int root_score = 0;                            // best score at the root in this iteration
  int current_iteration = 0;                     // iteration number, in plies
  int selective_depth = 0;                       // deepest ply reached in this iteration, quiescence included
  int fail_high_flag = 0;                        // the root failed high in this iteration
  int fail_low_flag = 0;                         // the root failed low in this iteration
  int obvious_move = 0;                          // the best root move looks easy enough to play early
  uint8_t root_started[MAX_MOVES_PER_POSITION];  // root move handed out in this iteration
  int one_ply_score[MAX_MOVES_PER_POSITION];     // the root moves' one-ply values, as sorted
  int nodes_until_check = 10000;                 // nodes left until the next time and input check
  int check_interval = 10000;                    // nodes between time and input checks
  int check_overrun = 0;                         // nodes searched past the count at the last check
  int last_search_score = 0;                     // the score of the last finished iteration
  int consecutive_solved = 0;                    // iterations in a row that chose a solution
  char line_text[LINE_TEXT_SIZE];                // the last line reported, in SAN
  // What it found for the choice among workers: the last root line with an exact
  // score, that score, and the iteration it came from (0: none yet).
  LineRecord best_line;
  int best_score = 0;
  int best_depth = 0;
  int book_move = -1;  // the last search's move: 1 from the book, 0 searched, -1 decided before the book

  // Move-ordering memory and the modern style's per-search notes.
  ClassicOrdering classic;
  modern::Ordering modern;
  modern::Correction correction;
  int static_eval[PLY_ARRAY_SIZE];  // the modern style's corrected static values per ply
  modern::RootNotes root_notes;
  modern::ClockNotes clock_notes;
  RootLines lines;
  nnue::AccumulatorStack network;  // the network's accumulators along the path (modern style)

  SearchCounters counters;

  // The search it runs: its limits, its style's entry points and the control
  // block shared with the others.
  const SearchLimits* limits = nullptr;
  const SearchStyle* style = nullptr;
  SearchControl* control = nullptr;
};

// Number of moves in the root list.
inline int RootMoveCount(const Worker& w) {
  return static_cast<int>(w.move_list_start[2] - w.move_list_start[1]);
}
// Whether move heads a line that this iteration found before the one it looks for now.
inline bool HeadsEarlierLine(const Worker& w, Move move) {
  for (int i = 0; i < w.lines.index; i++)
    if (w.lines.found[i].line.path[1] == move) return true;
  return false;
}
// Nodes searched so far by this worker: interior plus quiescence.
inline uint64_t WorkerNodes(const Worker& w) {
  return w.counters.nodes_full.load(std::memory_order_relaxed) +
         w.counters.nodes_quiescence.load(std::memory_order_relaxed);
}

// The line of ply - 1 becomes the single move made at ply - 1.
void EndLineHere(Worker& w, int ply);
// The line found at ply, headed by the move that led to it, becomes the line of ply - 1.
void BackUpLine(Worker& w, int ply);
// Zeroes every counter.
void ResetSearchStatistics(Worker& w);

// The first worker: the one the classic style always searches on, whose
// evaluator the game's commands use.
Worker& MainWorker();
