#include "book/book_build.h"

#include <unistd.h>

#include <cstring>
#include <ctime>

#include "board/display.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/pgn_reader.h"
#include "board/position.h"
#include "board/repetition.h"
#include "board/setup.h"
#include "book/book_flags.h"
#include "book/book_sort.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/text.h"
#include "platform/time_text.h"

namespace {

// The game's position and side to move, which the build borrows and gives back
// (a book may be built while a search runs: on its own copy of the position).
struct SavedPosition {
  Position position;
  int side;

  void Save() {
    position = BoardState;
    side = side_to_move;
  }
  void Restore() const {
    BoardState = position;
    side_to_move = side;
  }
};

struct BuildCounts {
  long long parsed = 0;
  long long errors = 0;
  long long discarded = 0;
  long long set_up_games = 0;
  int deepest = 0;
};

// The game's results from its Result tag, whatever the order of its tags: a
// game without a known result counts as a win for both sides.
struct GameResult {
  int white = 1, draw = 0, black = 1;
  void FromTag(const char* value) {
    if (std::strstr(value, "1-0")) *this = {1, 0, 0};
    else if (std::strstr(value, "0-1")) *this = {0, 0, 1};
    else if (std::strstr(value, "1/2-1/2")) *this = {0, 1, 0};
  }
};

// Splits a move word into the move and its flag characters: "e4/!!" gives "e4"
// and "!!", "Nf3?!" gives "Nf3" and "?!".
void SplitMoveFlags(const char* word, char* move, size_t move_size, char* flags, size_t flags_size) {
  char text[256];
  CopyText(text, sizeof text, word);
  flags[0] = '\0';
  if (char* slash = std::strchr(text, '/')) {
    CopyText(flags, flags_size, slash + 1);
    *slash = '\0';
  } else {
    size_t length = std::strlen(text);
    size_t end = length;
    while (end && (text[end - 1] == '?' || text[end - 1] == '!')) end--;
    CopyText(flags, flags_size, text + end);
  }
  MoveText(text, move, move_size);
}

void CountParsed(BuildCounts& counts) {
  counts.parsed++;
  if (counts.parsed % 1000 == 0) {
    std::fputc('.', stdout);
    if (counts.parsed % 60000 == 0) std::printf(" (%lld)\n", counts.parsed);
    std::fflush(stdout);
  }
}

void Prompt(int prompts, const char* format, int number) {
  if (!prompts) return;
  std::printf(format, number);
  std::fflush(stdout);
}

int ProcessHundredths() { return static_cast<int>(std::clock() / (CLOCKS_PER_SEC / 100)); }
int WallHundredths() { return static_cast<int>(TickMilliseconds() / 10); }

}  // namespace

int BuildBook(BookFile& slot, const char* target, FILE* input, int maxply, int prompts) {
  BookSort sort;
  if (!BookSortBegin(sort, target)) {
    LogPrint(0, "book not built; %s is left as it was.\n", target);
    return 0;
  }
  SavedPosition saved;
  saved.Save();
  // The starting position of every game.
  StandardStartingBoard();
  const Position start = BoardState;

  std::printf("parsing pgn move file (1000 moves/dot)\n");
  std::fflush(stdout);
  const int cpu_start = ProcessHundredths();
  const int wall_start = WallHundredths();
  if (prompts) {
    std::printf("enter book text, first line must be [title information],\n");
    std::printf("type \"end\" to exit.\n");
    Prompt(prompts, "title(%d): ", 1);
  }
  const int echo = !prompts && verbose_level > 0;

  BuildCounts counts;
  char item[256];
  char word[256];
  // Between games: items are passed over until a tag starts the next game.
  bool in_game = false;
  bool in_tags = false;
  bool skipping = true;
  bool set_up = false;
  bool recording = true;
  GameResult result;
  int side = WHITE;
  int move_number = 1;
  int ply = 0;
  for (;;) {
    if (in_game && !in_tags && !skipping)
      Prompt(prompts, side ? "WhitePieces(%d): " : "BlackPieces(%d): ", move_number);
    const PgnItem kind = NextPgnItem(input, item, sizeof item, word, sizeof word);
    if (kind == PGN_END) {
      LogPrint(0, "end-of-file reached\n");
      break;
    }
    if (kind == PGN_MOVE && !std::strcmp(item, "end")) {
      LogPrint(0, "end record read\n");
      break;
    }
    if (kind == PGN_TAG) {
      if (!in_tags) {
        // A tag after movetext starts the next game.
        in_game = in_tags = true;
        skipping = set_up = false;
        result = GameResult{};
      }
      if (echo) std::printf("%s ", item);
      char value[128];
      if (TagValue(item, "Result", value, sizeof value)) result.FromTag(value);
      if (TagValue(item, "FEN", value, sizeof value)) set_up = true;
      continue;
    }
    if (kind == PGN_RESULT) {
      in_tags = false;
      skipping = true;
      continue;
    }
    if (!in_game) continue;
    if (in_tags) {
      in_tags = false;
      // Moves from a set-up position belong to other positions than those of the
      // standard start: such a game is left out and counted.
      if (set_up) {
        counts.set_up_games++;
        skipping = true;
      }
      BoardState = start;
      side = WHITE;
      move_number = 1;
      ply = 0;
      recording = true;
    }
    if (skipping) continue;
    // Words with a glyph or an open result are no moves.
    if (std::strchr(word, '$') || std::strchr(word, '*')) continue;
    char move_text[256];
    char flag_text[64];
    SplitMoveFlags(word, move_text, sizeof move_text, flag_text, sizeof flag_text);
    const Move move = ParseMove(move_text, side, 1);
    if (!move) {
      LogProblem("ERROR!  move %d: %s is illegal\n", move_number, move_text);
      PrintBoard(stdout);
      if (log_stream) PrintBoard(log_stream);
      counts.errors++;
      skipping = true;
      continue;
    }
    const int flags = flag_text[0] ? BookFlagsFromText(flag_text) : 0;
    ply++;
    if (ply > counts.deepest) counts.deepest = ply;
    CountParsed(counts);
    const uint64_t parent = BoardState.hash_key;
    DoMove(BoardState, 0, move, side);
    ply_state[0] = ply_state[1];
    // Past the ply limit only an unbroken run of captures and promotions is kept.
    if (ply > maxply && !Captured(move) && !Promote(move)) recording = false;
    if (recording) {
      BookSortAdd(sort, BookKey(parent, BoardState.hash_key, side), flags, result.white, result.draw,
                  result.black);
    } else {
      counts.discarded++;
    }
    if (!side) move_number++;
    side ^= 1;
  }
  saved.Restore();

  BookBuildFigures figures;
  const bool sorted = BookSortFinish(sort, target, &figures);
  BookSortEnd(sort);
  if (!sorted) {
    LogPrint(0, "book not built; %s is left as it was.\n", target);
    return 0;
  }
  if (!OpenBookFile(slot, target, "rb+")) LogProblem("unable to open book file [%s].\n", target);
  LogPrint(1, "\n\nparsed %lld moves.\n", counts.parsed);
  LogPrint(1, "found %lld errors during parsing.\n", counts.errors);
  LogPrint(1, "discarded %lld moves (maxply=%d).\n", counts.discarded, maxply);
  if (counts.set_up_games)
    LogPrint(1, "skipped %lld games that start from a set-up position.\n", counts.set_up_games);
  LogPrint(1, "book contains %lld unique positions.\n", static_cast<long long>(figures.unique_positions));
  LogPrint(1, "deepest book line was %d plies.\n", counts.deepest);
  LogPrint(1, "longest cluster of moves was %lld.\n", static_cast<long long>(figures.longest_cluster));
  if (figures.longest_cluster > BOOK_CLUSTER_CAPACITY)
    LogPrint(1, "warning: clusters longer than %d moves are skipped when the book is read.\n",
             BOOK_CLUSTER_CAPACITY);
  LogPrint(1, "time used:  %s cpu  ", FormatTime(ProcessHundredths() - cpu_start));
  LogPrint(1, "  %s elapsed.\n", FormatTime(WallHundredths() - wall_start));
  return 1;
}

int BuildBookFromFile(BookFile& slot, const char* target, const char* input_name, int maxply) {
  FILE* input = std::fopen(input_name, "r");
  if (!input) {
    LogProblem("file %s does not exist.\n", input_name);
    return 0;
  }
  const int built = BuildBook(slot, target, input, maxply, 0);
  std::fclose(input);
  return built;
}
