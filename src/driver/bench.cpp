#include "driver/bench.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "board/position.h"
#include "board/repetition.h"
#include "book/book.h"
#include "book/book_file.h"
#include "book/learn.h"
#include "book/polyglot_book.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/search_start.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/phase.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "platform/pin.h"
#include "platform/problem.h"
#include "search/control.h"
#include "search/draw.h"
#include "search/iterate.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/transposition.h"

bool bench_running = false;

namespace {

// Opening to ending: quiet and sharp middle games, a pawn race, rook and minor
// endings, and positions rich in castling, promotions and en-passant captures.
constexpr const char* kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b",
    "r4rk1/1b3ppp/p3p3/1p2P3/3N4/1B6/PP3PPP/R4RK1 b",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq",
    "8/5pk1/6p1/3P4/1p3P2/1P4P1/6K1/8 w",
    "8/8/1p1r1k2/p1pPN1p1/P3KnP1/1P6/8/3R4 b",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
};

// Transposition entries of the bench's tables (96 bytes per entry: 6 MB), and the
// pawn hash at its usual size: the same tables whatever the session set.
constexpr uint32_t kTableEntries = 1u << 16;
constexpr size_t kPawnHashBytes = DEFAULT_PAWN_HASH_BYTES;

// The game in progress, which every bench position replaces for a while.
struct SavedGame {
  Position position;
  int side;
  int phase[3];
  int swings[2];
  LineRecord line;
  int line_score;
  int book_moves;
  Move forced;
  int just_set;
};

SavedGame SaveGame() {
  SavedGame saved;
  const EvalState& eval = MainWorker().eval;
  saved.position = BoardState;
  saved.side = side_to_move;
  saved.phase[0] = phase_opening;
  saved.phase[1] = phase_middle;
  saved.phase[2] = phase_end;
  saved.swings[0] = eval.max_king_swing;
  saved.swings[1] = eval.max_piece_swing;
  saved.line = last_line;
  saved.line_score = last_line_score;
  saved.book_moves = moves_since_book;
  saved.forced = forced_root_move;
  saved.just_set = position_just_set;
  return saved;
}

void RestoreGame(const SavedGame& saved) {
  EvalState& eval = MainWorker().eval;
  BoardState = saved.position;
  side_to_move = saved.side;
  phase_opening = saved.phase[0];
  phase_middle = saved.phase[1];
  phase_end = saved.phase[2];
  eval.max_king_swing = saved.swings[0];
  eval.max_piece_swing = saved.swings[1];
  last_line = saved.line;
  last_line_score = saved.line_score;
  moves_since_book = saved.book_moves;
  forced_root_move = saved.forced;
  position_just_set = saved.just_set;
}

// Tables of the bench's size, or the session's back; false when memory failed.
bool SizeTables(uint32_t entries, size_t pawn_bytes) {
  bool ready = true;
  if (trans_table_entries != entries) ready = SetTransTableEntries(entries) && ready;
  if (pawn_hash.count * sizeof(PawnHashEntry) != pawn_bytes) ready = ResizePawnHashTable(pawn_bytes) && ready;
  return ready;
}

// One search of a position from empty tables, as at the start of a new game:
// the bench's depth, and nothing of the session's settings.
uint64_t SearchPosition(const char* fen, int depth) {
  ClearRepetitionLists(BoardState);
  LoadFenText(fen, 0);
  WipeHashTables();
  ClearKillersAndHistory(MainWorker());
  SearchLimits limits;
  limits.depth = depth;
  limits.seed = last_line;
  limits.seed_score = last_line_score;
  limits.move_number = full_move_number;
  return SearchGame(side_to_move, limits).nodes;
}

uint64_t SearchAll(int depth) {
  uint64_t nodes = 0;
  for (const char* fen : kPositions) nodes += SearchPosition(fen, depth);
  return nodes;
}

}  // namespace

uint64_t RunBench(int depth) {
  const uint32_t session_entries = trans_table_entries;
  const size_t session_pawn_bytes = pawn_hash.count * sizeof(PawnHashEntry);
  if (!SizeTables(kTableEntries, kPawnHashBytes)) {
    LogPrint(0, "bench needs its hash tables; not enough memory.\n");
    SizeTables(session_entries, session_pawn_bytes);
    return 0;
  }
  const SavedGame game = SaveGame();
  uint64_t nodes = 0;
  int64_t elapsed = 0;
  {
    // Every setting the searched tree depends on, as a new game has it; no output,
    // and the log set aside so that it gets the result line only.
    const Pin<FILE*> log(log_stream, nullptr);
    const Pin<int> verbose(verbose_level, 0);
    const Pin<int> trace(trace_depth, 0);
    const Pin<bool> running(bench_running, true);
    const Pin<int> move_number(full_move_number, 1);
    const Pin<int> draw_fixed(fixed_draw_score, 0);
    const Pin<int> draw_value(draw_score, 0);
    const Pin<int> tournament(tournament_mode, 0);
    // The opening book would answer the opening positions without a search.
    const Pin<FILE*> book(book_file.file, nullptr);
    const Pin<FILE*> small_book(books_file.file, nullptr);
    const Pin<int> polyglot(polyglot_book.descriptor, -1);
    // Learned positions would enter the searches through the transposition table.
    const Pin<FILE*> learned_positions(position_bin_file, nullptr);
    const Pin<int> increment(clock_increment, 0);
    const Pin<int> opponent(opponent_clock, 180000);
    const Pin<int> last_score(last_search_score, 0);
    const Pin<int> speed(search_control.measured_speed, search_control.measured_speed);
    const Pin<int> interval(MainWorker().check_interval, MainWorker().check_interval);
    const int64_t start = TickMilliseconds();
    nodes = SearchAll(depth);
    elapsed = TickMilliseconds() - start;
  }
  RestoreGame(game);
  // Nothing the bench stored may steer the game's next search.
  WipeHashTables();
  ClearKillersAndHistory(MainWorker());
  if (!SizeTables(session_entries, session_pawn_bytes)) LogProblem("malloc() failed, not enough memory.\n");
  const uint64_t nps = nodes * 1000 / static_cast<uint64_t>(std::max<int64_t>(elapsed, 1));
  LogPrint(0, "Bench: %llu nodes %llu nps\n", static_cast<unsigned long long>(nodes),
           static_cast<unsigned long long>(nps));
  return nodes;
}

int CommandBench(const char*) {
  RunBench(BENCH_DEPTH);
  return COMMAND_DONE;
}
