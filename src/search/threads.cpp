#include "search/threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "eval/pawns.h"
#include "platform/memory.h"
#include "search/control.h"
#include "search/iterate.h"
#include "search/report.h"
#include "search/style.h"

namespace {

// A helper's nodes between two looks at the stop flag and the node limit.
constexpr int kHelperCheckInterval = 1024;
// A helper's pawn hash table is the game's size, up to this many entries.
constexpr size_t kHelperPawnEntries = 1 << 16;

struct Helper {
  std::unique_ptr<Worker> worker = std::make_unique<Worker>();
  PawnHashTable pawns;       // its own pawn hash table
  uint32_t pawn_clears = 0;  // pawn_table_clears when it was last emptied
  std::thread thread;
};

std::mutex mutex;
std::condition_variable wake;      // a search for the helpers to join, or their end
std::condition_variable finished;  // the last helper of a search stopped
uint64_t generation = 0;           // advanced for every search the helpers join
int running = 0;                   // helpers still searching
bool ending = false;
Side search_side = 0;

std::vector<std::unique_ptr<Helper>> helpers;
int thread_count = 1;
// Whether the user was told that the classic style ignores the thread count set.
bool one_worker_told = false;
// The helpers that take part in the search that runs (or ran last), and its first worker.
int active_helpers = 0;
const Worker* leader = nullptr;

// Under a node limit every worker claims the nodes it searches before its next
// check from what the limit leaves unclaimed, half its share at most: however
// the threads are scheduled, together they pass the limit only by the capture
// searches they finish. 0 when nothing is left.
std::atomic<int64_t> nodes_unclaimed{0};

int ClaimNodes(int workers, int most, int overrun = 0) {
  // The capture search that ran past the last claim is paid for first.
  int64_t left = nodes_unclaimed.fetch_sub(overrun, std::memory_order_relaxed) - overrun;
  for (;;) {
    if (left <= 0) return 0;
    const int64_t take = std::clamp<int64_t>(left / (2 * workers), 1, most);
    if (nodes_unclaimed.compare_exchange_weak(left, left - take, std::memory_order_relaxed))
      return static_cast<int>(take);
  }
}

void FreePawns(Helper& h) {
  std::free(h.pawns.entries);
  h.pawns = PawnHashTable{};
}

// The helper's pawn table at the size a search of the game would use, emptied
// whenever the game's table was.
void PreparePawns(Helper& h) {
  size_t wanted = std::min(pawn_hash.count, kHelperPawnEntries);
  if (wanted == 0) wanted = 1;
  if (h.pawns.count != wanted) {
    FreePawns(h);
    void* memory = std::calloc(wanted, sizeof(PawnHashEntry));
    if (!memory) return;  // the helper evaluates without a pawn table
    h.pawns.entries = static_cast<PawnHashEntry*>(memory);
    h.pawns.count = wanted;
    h.pawns.mask = wanted - 1;
    h.pawn_clears = pawn_table_clears;
  } else if (h.pawn_clears != pawn_table_clears) {
    ClearPawnEntries(h.pawns);
    h.pawn_clears = pawn_table_clears;
  }
}

// A helper's iterations: those of the first worker, without its clock, its
// reports or its book, until the first worker stops them or the depth is reached.
void HelperSearch(Worker& w, Side side) {
  const SearchStyle& style = *w.style;
  const SearchLimits& limits = *w.limits;
  bool first = true;
  for (w.current_iteration = 1; w.current_iteration <= MAX_ITERATIONS; w.current_iteration++) {
    style.before_iteration(w, first);
    first = false;
    const int value = SearchIteration(w, side);
    if (w.search_aborted) break;
    w.root_window_low = w.root_score = value - style.first_window;
    w.root_window_high = value + style.first_window;
    if (limits.depth && w.current_iteration >= limits.depth) break;
  }
}

void HelperLoop(Helper* h, uint64_t seen) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [&] { return ending || generation != seen; });
      if (ending) return;
      seen = generation;
    }
    HelperSearch(*h->worker, search_side);
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) finished.notify_all();
    }
  }
}

void EndHelpers() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    ending = true;
    // A search still running (the program ends in the middle of one) is stopped.
    if (running > 0)
      for (auto& h : helpers)
        if (h->worker->control) h->worker->control->stop.store(true, std::memory_order_relaxed);
  }
  wake.notify_all();
  for (auto& h : helpers) {
    if (h->thread.joinable()) h->thread.join();
    FreePawns(*h);
  }
  helpers.clear();
  ending = false;
}

// Helpers left running at the program's end are stopped and joined.
struct HelpersAtExit {
  ~HelpersAtExit() { EndHelpers(); }
} helpers_at_exit;

// The worker whose line the search plays: each worker's last exact root line
// votes for its move with its depth and with how far its score stands above the
// lowest; the move with the most votes wins, with the line of its deepest
// worker (the first worker's on a tie).
const Worker* ChooseWorker(const Worker& main) {
  const Worker* candidates[MAX_SEARCH_THREADS];
  int count = 0;
  candidates[count++] = &main;
  for (int i = 0; i < active_helpers; i++)
    if (helpers[i]->worker->best_depth > 0) candidates[count++] = helpers[i]->worker.get();
  if (count == 1 || main.best_depth == 0) return &main;
  int lowest = candidates[0]->best_score;
  for (int i = 1; i < count; i++) lowest = std::min(lowest, candidates[i]->best_score);
  auto move_of = [](const Worker* w) { return w->best_line.line_end >= 1 ? w->best_line.path[1] : 0; };
  auto votes_for = [&](Move move) {
    int64_t votes = 0;
    for (int i = 0; i < count; i++) {
      const Worker* w = candidates[i];
      if (move_of(w) == move) votes += static_cast<int64_t>(w->best_score - lowest + 20) * w->best_depth;
    }
    return votes;
  };
  const Worker* best = &main;
  int64_t best_votes = votes_for(move_of(&main));
  for (int i = 1; i < count; i++) {
    const Worker* w = candidates[i];
    const int64_t votes = votes_for(move_of(w));
    const bool same_move = move_of(w) == move_of(best);
    if ((!same_move && votes > best_votes) || (same_move && w->best_depth > best->best_depth)) {
      best = w;
      best_votes = votes;
    }
  }
  return best;
}

}  // namespace

int SearchThreads() { return thread_count; }

void ResetSearchThreads(const Worker& main) {
  active_helpers = 0;
  leader = &main;
}

int ActiveWorkers() { return 1 + active_helpers; }

void SetSearchThreads(int threads) {
  threads = std::clamp(threads, 1, MAX_SEARCH_THREADS);
  if (threads != thread_count) one_worker_told = false;
  thread_count = threads;
  const size_t wanted = static_cast<size_t>(thread_count - 1);
  if (helpers.size() > wanted) EndHelpers();
  while (helpers.size() < wanted) {
    auto h = std::make_unique<Helper>();
    h->worker->id = static_cast<int>(helpers.size()) + 1;
    // A new helper waits for the next search, not the one last started.
    uint64_t current;
    {
      std::lock_guard<std::mutex> lock(mutex);
      current = generation;
    }
    h->thread = std::thread(HelperLoop, h.get(), current);
    helpers.push_back(std::move(h));
  }
}

void StartHelpers(Worker& main, Side side) {
  active_helpers = 0;
  const SearchLimits& limits = *main.limits;
  // Helpers would lend a search of limited strength the depth it is to lack.
  if (limits.kind == SEARCH_BOOK || limits.strength_elo) return;
  if (!helpers.empty() && !main.style->uses_threads && !one_worker_told) {
    one_worker_told = true;
    Reporter().Notice("the classic style searches with one thread.");
  }
  if (helpers.empty() || !main.style->uses_threads) return;
  main.best_depth = 0;
  const int workers = static_cast<int>(helpers.size()) + 1;
  if (limits.nodes) {
    // Each worker's first nodes are claimed before any of them starts.
    const uint64_t spent = WorkerNodes(main);
    nodes_unclaimed.store(limits.nodes > spent ? static_cast<int64_t>(limits.nodes - spent) : 0,
                          std::memory_order_relaxed);
    main.nodes_until_check =
        std::max(1, ClaimNodes(workers, std::min(main.nodes_until_check, kHelperCheckInterval)));
  }
  for (auto& hp : helpers) {
    Helper& h = *hp;
    Worker& w = *h.worker;
    PreparePawns(h);
    w.pos = main.pos;
    w.limits = main.limits;
    w.style = main.style;
    if (w.style->uses_network) w.network.Reset(nnue::CurrentNetwork(), w.pos, 1);
    w.control = main.control;
    w.eval.pawn_table = &h.pawns;
    w.eval.pawn_result_epoch = 0;
    w.eval.max_king_swing = main.eval.max_king_swing;
    w.eval.max_piece_swing = main.eval.max_piece_swing;
    const int count = RootMoveCount(main);
    Move* const start = w.move_list_start[1];
    std::memcpy(start, main.move_list_start[1], count * sizeof(Move));
    w.move_list_start[2] = start + count;
    ResetSearchStatistics(w);
    w.search_aborted = 0;
    w.check_interval = kHelperCheckInterval;
    w.nodes_until_check = kHelperCheckInterval;
    w.root_window_low = w.root_score = -MATE - 1;
    w.root_window_high = MATE + 1;
    w.last_search_score = main.last_search_score;
    w.best_depth = 0;
    if (limits.nodes) w.nodes_until_check = std::max(1, ClaimNodes(workers, kHelperCheckInterval));
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    search_side = side;
    running = static_cast<int>(helpers.size());
    active_helpers = running;
    generation++;
  }
  wake.notify_all();
}

void StopHelpers(Worker& main) {
  if (active_helpers == 0) return;
  main.control->stop.store(true, std::memory_order_relaxed);
  {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [] { return running == 0; });
  }
  const Worker* chosen = ChooseWorker(main);
  if (chosen != &main) main.principal_line[1] = chosen->best_line;
}

uint64_t SearchNodes() {
  uint64_t nodes = WorkerNodes(leader ? *leader : MainWorker());
  for (int i = 0; i < active_helpers; i++) nodes += WorkerNodes(*helpers[i]->worker);
  return nodes;
}

bool HelperCheckStops(Worker& w) {
  SearchControl& control = *w.control;
  if (w.limits->nodes) {
    const int claimed = ClaimNodes(ActiveWorkers(), kHelperCheckInterval, w.check_overrun);
    if (claimed == 0) control.stop.store(true, std::memory_order_relaxed);
    else w.nodes_until_check = claimed;
  }
  if (!control.stop.load(std::memory_order_relaxed)) return false;
  w.search_aborted = 1;
  return true;
}

int ClaimSearchNodes(const Worker& w) {
  return ClaimNodes(ActiveWorkers(), std::max(1, w.nodes_until_check), w.check_overrun);
}
