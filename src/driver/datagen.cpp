#include "driver/datagen.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/game.h"
#include "board/legal_moves.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/position.h"
#include "board/repetition.h"
#include "driver/bench.h"
#include "driver/globals.h"
#include "driver/training_record.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/score.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "platform/pin.h"
#include "search/draw.h"
#include "search/iterate.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/transposition.h"
#include "search/worker.h"

namespace {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

// Each worker's tables: the bench's transposition size, the usual pawn hash.
constexpr uint32_t kTableEntries = 1u << 16;
// Deep enough that only the node count ends a search.
constexpr int kSearchDepth = 60;

// Starts: a start whose first search finds one side this far ahead is drawn again.
constexpr int kStartBound = 1500;
constexpr int kStartTries = 50;
// Adjudication, on the scores from White's view: a win once every search for
// kWinPlies plies in a row gave one side kWinScore or more; a draw once, from
// ply kDrawFromPly on, kDrawPlies searches in a row stayed within kDrawScore.
constexpr int kWinScore = 3000;
constexpr int kWinPlies = 8;
constexpr int kDrawScore = 150;
constexpr int kDrawPlies = 16;
constexpr int kDrawFromPly = 80;
// A game this long is a draw.
constexpr int kMostPlies = 400;

constexpr int kMostGames = 1 << 24;  // the record's game field

struct Settings {
  std::string out;
  long games = -1;
  int procs = 1;
  long nodes = 5000;
  uint64_t seed = 1;
  std::string openings;
  int random_plies = 4;
  int progress_seconds = 10;
};

// Counters a worker shares with the parent, for the progress line.
struct WorkerCounters {
  std::atomic<uint64_t> games;
  std::atomic<uint64_t> positions;
  std::atomic<uint64_t> new_positions;
};

// The words of the command line, each NAME=VALUE; false (with a message) for
// one that is unknown or out of range.
bool ParseSettings(int argc, char** argv, Settings* s) {
  for (int i = 0; i < argc; i++) {
    const char* word = argv[i];
    const char* equals = std::strchr(word, '=');
    if (!equals) {
      std::printf("datagen: %s is not NAME=VALUE.\n", word);
      return false;
    }
    const std::string name(word, equals);
    const char* value = equals + 1;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(value, &end, 10);
    const bool numeric = *value && !*end && errno == 0;
    auto in_range = [&](long long least, long long most) {
      return numeric && number >= least && number <= most;
    };
    if (name == "out" && *value) s->out = value;
    else if (name == "openings") s->openings = value;
    else if (name == "games" && in_range(0, kMostGames)) s->games = static_cast<long>(number);
    else if (name == "procs" && in_range(1, 256)) s->procs = static_cast<int>(number);
    else if (name == "nodes" && in_range(1, 1LL << 40)) s->nodes = static_cast<long>(number);
    else if (name == "seed" && in_range(0, 1LL << 62)) s->seed = static_cast<uint64_t>(number);
    else if (name == "random" && in_range(0, 40)) s->random_plies = static_cast<int>(number);
    else if (name == "progress" && in_range(1, 86400)) s->progress_seconds = static_cast<int>(number);
    else {
      std::printf("datagen: %s is not a setting or out of range.\n", word);
      return false;
    }
  }
  if (s->out.empty() || s->games < 0) {
    std::printf("datagen: out=DIR and games=N are needed.\n");
    return false;
  }
  return true;
}

// The opening lines: the non-empty lines that are not comments (#).
bool ReadOpenings(const std::string& path, std::vector<std::string>* lines) {
  if (path.empty()) return true;
  FILE* in = std::fopen(path.c_str(), "r");
  if (!in) {
    std::printf("datagen: cannot read %s.\n", path.c_str());
    return false;
  }
  char line[1024];
  while (std::fgets(line, sizeof line, in)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (!text.empty() && text[0] != '#') lines->push_back(text);
  }
  std::fclose(in);
  return true;
}

// splitmix64: a small generator whose sequence is fixed by its seed alone.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

uint64_t GameSeed(uint64_t seed, int worker, uint32_t game) {
  Random mix{seed};
  mix.state ^= Random{static_cast<uint64_t>(worker) << 32 | game}.Next();
  return mix.Next();
}

// The legal moves of side in the current position.
int LegalMoves(Side side, Move* moves) { return GenLegalMoves(BoardState, 0, side, moves); }

struct SearchAnswer {
  Move best;
  int score;  // for the side to move
  bool only_move;
};

// The one call into the search: a modern search of the current position to a
// node count, with every setting the searched tree depends on as a new game has
// it, no output, and the draw valued at zero.
SearchAnswer SearchForData(Side side, long nodes) {
  const Pin<int> style(search_style, STYLE_MODERN);
  const Pin<int> verbose(verbose_level, 0);
  const Pin<int> trace(trace_depth, 0);
  // Input typed meanwhile waits, as it does for the bench.
  const Pin<bool> quiet_input(bench_running, true);
  const Pin<int> draw_fixed(fixed_draw_score, 1);
  const Pin<int> draw_value(draw_score, 0);
  const Pin<int> own(own_clock, 1 << 30);
  const Pin<int> opponent(opponent_clock, 1 << 30);
  const Pin<int> increment(clock_increment, 0);
  SearchLimits limits;
  limits.depth = kSearchDepth;
  limits.nodes = static_cast<uint64_t>(nodes);
  limits.move_number = full_move_number;
  const SearchResult result = RunSearch(BoardState, side, limits);
  Move root[MAX_MOVES_PER_POSITION];
  const LineRecord& line = result.line;
  return {line.line_end >= 1 ? line.path[1] : 0, result.score, LastRootMoves(root) == 1};
}

// A new game: empty tables and the standard position.
void NewGame() {
  WipeHashTables();
  ClearKillersAndHistory(MainWorker());
  ClearRepetitionLists(BoardState);
  LoadFenText(kStartFen, 0);
  full_move_number = 1;
  last_search_score = 0;
}

void Play(Move move) {
  PlayGameMove(BoardState, move, side_to_move);
  side_to_move = !side_to_move;
  if (side_to_move == WHITE) full_move_number++;
}

// An opening line and random plies from it, kept when a first search finds it
// balanced; that search's answer is the first move of the game. False when no
// try gave a balanced start.
bool StartGame(const std::vector<std::string>& openings, const Settings& s, Random& random,
               SearchAnswer* first) {
  for (int attempt = 0; attempt < kStartTries; attempt++) {
    NewGame();
    if (!openings.empty()) {
      char line[1024];
      std::snprintf(line, sizeof line, "%s", openings[random.Below(static_cast<int>(openings.size()))].c_str());
      for (char* text = std::strtok(line, " \t"); text; text = std::strtok(nullptr, " \t")) {
        const Move move = ParseMove(text, side_to_move, 1);
        if (!move) break;
        Play(move);
      }
    }
    bool playable = true;
    for (int ply = 0; ply < s.random_plies && playable; ply++) {
      Move moves[MAX_MOVES_PER_POSITION];
      const int count = LegalMoves(side_to_move, moves);
      if (count == 0) playable = false;
      else Play(moves[random.Below(count)]);
    }
    Move moves[MAX_MOVES_PER_POSITION];
    if (!playable || LegalMoves(side_to_move, moves) == 0) continue;
    *first = SearchForData(side_to_move, s.nodes);
    if (first->best && std::abs(first->score) <= kStartBound) return true;
  }
  return false;
}

// The game's result for White when a rule of the game ends it here: 0, 1 or 2,
// or -1 when play goes on.
int GameOver(int plies) {
  Move moves[MAX_MOVES_PER_POSITION];
  if (LegalMoves(side_to_move, moves) == 0)
    return InCheck(BoardState, side_to_move) ? (side_to_move == WHITE ? 0 : 2) : 1;
  if (IsGameRepetition(BoardState, side_to_move)) return 1;
  if (BoardState.white_pieces <= 4 && BoardState.black_pieces <= 4 && DrawnMaterialTest(BoardState) == 1)
    return 1;
  return plies >= kMostPlies ? 1 : -1;
}

// Plays one game; its training positions go to positions (empty when no start
// was found). The position is the one searched, recorded unless the side to move
// is in check, has a single move, or the move chosen captures or promotes; mate
// scores are left out too.
void PlayGame(const std::vector<std::string>& openings, const Settings& s, Random& random, uint32_t number,
              std::vector<TrainingPosition>* positions) {
  positions->clear();
  SearchAnswer answer;
  if (!StartGame(openings, s, random, &answer)) return;
  int win_run = 0;
  int draw_run = 0;
  int result = -1;
  for (int plies = 0;; plies++) {
    if (plies > 0) {
      result = GameOver(plies);
      if (result >= 0) break;
      answer = SearchForData(side_to_move, s.nodes);
    }
    const Move best = answer.best;
    if (!best) {
      result = 1;
      break;
    }
    const int score = answer.score;
    const bool quiet = !Captured(best) && !Promote(best);
    if (quiet && !answer.only_move && !InCheck(BoardState, side_to_move) && std::abs(score) < MATE_BOUND) {
      TrainingPosition p = {};
      std::memcpy(p.board, BoardState.board, sizeof p.board);
      p.side = side_to_move;
      p.score = score;
      p.fifty_count = ply_state[0].fifty_count;
      p.game = number;
      positions->push_back(p);
    }
    const int white_score = side_to_move == WHITE ? score : -score;
    win_run = white_score >= kWinScore    ? std::max(win_run, 0) + 1
              : white_score <= -kWinScore ? std::min(win_run, 0) - 1
                                          : 0;
    draw_run = plies >= kDrawFromPly && std::abs(white_score) <= kDrawScore ? draw_run + 1 : 0;
    if (win_run >= kWinPlies || win_run <= -kWinPlies) {
      result = win_run > 0 ? 2 : 0;
      break;
    }
    if (draw_run >= kDrawPlies) {
      result = 1;
      break;
    }
    Play(best);
  }
  for (TrainingPosition& p : *positions) p.result = result;
  if (!positions->empty()) positions->back().last_of_game = true;
}

std::string WorkerFile(const Settings& s, int worker) {
  return s.out + "/games-" + std::to_string(worker) + ".bin";
}

// Where a worker's file goes on: after its last whole game, the rest cut off.
// Returns the number of the next game, or -1 when the file cannot be used.
long ResumePoint(const std::string& path, uint64_t* positions) {
  *positions = 0;
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return 0;
  unsigned char record[TRAINING_RECORD_BYTES];
  long next = 0;
  uint64_t read = 0;
  while (std::fread(record, 1, sizeof record, in) == sizeof record) {
    read++;
    TrainingPosition p;
    if (!UnpackTrainingRecord(record, &p)) break;
    if (p.last_of_game) {
      next = static_cast<long>(p.game) + 1;
      *positions = read;
    }
  }
  std::fclose(in);
  if (truncate(path.c_str(), static_cast<off_t>(*positions * TRAINING_RECORD_BYTES)) != 0) {
    std::printf("datagen: cannot cut %s back to its whole games.\n", path.c_str());
    return -1;
  }
  return next;
}

long WorkerGames(const Settings& s, int worker) {
  return s.games / s.procs + (worker < s.games % s.procs ? 1 : 0);
}

// A worker: plays its share of the games into its own file, each game written
// whole and flushed. Returns the exit status.
int RunWorker(const Settings& s, const std::vector<std::string>& openings, int worker,
              WorkerCounters* counters) {
  const std::string path = WorkerFile(s, worker);
  uint64_t kept = 0;
  const long first = ResumePoint(path, &kept);
  if (first < 0) return 1;
  counters->positions = kept;
  counters->games = static_cast<uint64_t>(first);
  const long games = WorkerGames(s, worker);
  if (first >= games) return 0;
  if (!SetTransTableEntries(kTableEntries) || !ResizePawnHashTable(DEFAULT_PAWN_HASH_BYTES)) {
    std::printf("datagen: not enough memory for the hash tables.\n");
    return 1;
  }
  FILE* out = std::fopen(path.c_str(), "ab");
  if (!out) {
    std::printf("datagen: cannot write %s.\n", path.c_str());
    return 1;
  }
  const Pin<FILE*> log(log_stream, nullptr);
  std::vector<TrainingPosition> positions;
  std::vector<unsigned char> bytes;
  for (long game = first; game < games; game++) {
    Random random{GameSeed(s.seed, worker, static_cast<uint32_t>(game))};
    PlayGame(openings, s, random, static_cast<uint32_t>(game), &positions);
    bytes.resize(positions.size() * TRAINING_RECORD_BYTES);
    for (size_t i = 0; i < positions.size(); i++)
      PackTrainingRecord(positions[i], &bytes[i * TRAINING_RECORD_BYTES]);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
      std::printf("datagen: cannot write %s.\n", path.c_str());
      std::fclose(out);
      return 1;
    }
    counters->games++;
    counters->positions += positions.size();
    counters->new_positions += positions.size();
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

pid_t worker_pids[256];
int worker_count = 0;

// A stopped parent stops its workers; each keeps its finished games.
void StopWorkers(int signal_number) {
  for (int i = 0; i < worker_count; i++)
    if (worker_pids[i] > 0) kill(worker_pids[i], SIGTERM);
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void PrintProgress(const WorkerCounters* counters, int procs, int64_t start_ms) {
  uint64_t games = 0, positions = 0, fresh = 0;
  for (int i = 0; i < procs; i++) {
    games += counters[i].games;
    positions += counters[i].positions;
    fresh += counters[i].new_positions;
  }
  const int64_t elapsed = std::max<int64_t>(1, TickMilliseconds() - start_ms);
  std::printf("datagen: %llu games, %llu positions, %.0f positions/s\n", static_cast<unsigned long long>(games),
              static_cast<unsigned long long>(positions), 1000.0 * static_cast<double>(fresh) / elapsed);
  std::fflush(stdout);
}

}  // namespace

int RunDatagen(int argc, char** argv) {
  Settings s;
  std::vector<std::string> openings;
  if (!ParseSettings(argc, argv, &s) || !ReadOpenings(s.openings, &openings)) return 1;
  if (mkdir(s.out.c_str(), 0777) != 0 && errno != EEXIST) {
    std::printf("datagen: cannot make the folder %s.\n", s.out.c_str());
    return 1;
  }
  void* shared = mmap(nullptr, sizeof(WorkerCounters) * s.procs, PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::printf("datagen: not enough memory.\n");
    return 1;
  }
  auto* counters = new (shared) WorkerCounters[s.procs]();
  const int64_t start = TickMilliseconds();
  std::fflush(stdout);
  worker_count = s.procs;
  for (int w = 0; w < s.procs; w++) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      std::_Exit(RunWorker(s, openings, w, &counters[w]));
    }
    worker_pids[w] = pid;
    if (pid < 0) std::printf("datagen: cannot start worker %d.\n", w);
  }
  std::signal(SIGINT, StopWorkers);
  std::signal(SIGTERM, StopWorkers);
  int status = 0;
  int running = 0;
  for (int w = 0; w < s.procs; w++) running += worker_pids[w] > 0;
  if (running < s.procs) status = 1;
  int64_t next_line = start + 1000LL * s.progress_seconds;
  while (running > 0) {
    int child_status = 0;
    const pid_t pid = waitpid(-1, &child_status, WNOHANG);
    if (pid > 0) {
      running--;
      if (!WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0) status = 1;
      continue;
    }
    usleep(50000);
    if (TickMilliseconds() >= next_line) {
      PrintProgress(counters, s.procs, start);
      next_line += 1000LL * s.progress_seconds;
    }
  }
  PrintProgress(counters, s.procs, start);
  munmap(shared, sizeof(WorkerCounters) * s.procs);
  return status;
}
