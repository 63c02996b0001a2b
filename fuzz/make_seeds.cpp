// Seed corpora for the book and learning targets, made by the program's own
// writers from the games of a PGN file (the tests' games):
//   fuzz_seeds book_file|learn_import|position_file FOLDER GAMES.pgn
// book_file: a book built from the games, the clusters along each game in the
// book target's input form; learn_import: book and position learning files of each game;
// position_file: position.bin rings of each game's positions.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/pgn_reader.h"
#include "board/position.h"
#include "board/setup.h"
#include "book/book_build.h"
#include "book/book_file.h"
#include "book/learn.h"
#include "book/learn_book.h"
#include "book/learn_position.h"
#include "driver/commands.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kInputLimit = 4096;  // the smoke run's -max_len

std::string folder;
int seeds = 0;

std::string NextSeedName() { return folder + "/seed" + std::to_string(++seeds); }

// The games of the file from the standard position, as their moves.
std::vector<std::vector<Move>> ReadGames(const char* name) {
  std::vector<std::vector<Move>> games;
  FILE* file = std::fopen(name, "r");
  if (!file) return games;
  char item[256];
  char value[128];
  bool set_up = false;
  bool in_moves = false;
  std::vector<Move> game;
  for (;;) {
    const PgnItem kind = NextPgnItem(file, item, sizeof item);
    if (kind == PGN_END) break;
    if (kind == PGN_TAG) {
      if (in_moves) {
        if (!set_up && !game.empty()) games.push_back(game);
        game.clear();
        set_up = in_moves = false;
      }
      if (TagValue(item, "FEN", value, sizeof value)) set_up = true;
      continue;
    }
    if (!in_moves) {
      in_moves = true;
      StandardStartingBoard();
      side_to_move = 1;
    }
    if (kind != PGN_MOVE || set_up) continue;
    const Move move = ParseMove(item, side_to_move, 1);
    if (!move) continue;
    game.push_back(move);
    PlayGameMove(BoardState, move, side_to_move);
    side_to_move = !side_to_move;
  }
  if (!set_up && !game.empty()) games.push_back(game);
  std::fclose(file);
  return games;
}

std::string ReadFile(const std::string& name) {
  std::string bytes;
  if (FILE* file = std::fopen(name.c_str(), "rb")) {
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
    std::fclose(file);
  }
  return bytes;
}

// A book built from the games, in seeds that each follow one game: the clusters
// of its positions from the start, while each has an index word of its own.
void BookSeeds(const char* name, const std::vector<std::vector<Move>>& games) {
  const std::string book_name = folder + "/seed-book.bin";
  BookFile slot = {nullptr, "", false};
  if (!BuildBookFromFile(slot, book_name.c_str(), name, BOOK_DEFAULT_MAXPLY)) return;
  CloseBookFile(slot);
  const std::string book = ReadFile(book_name);
  std::remove(book_name.c_str());
  const auto* bytes = reinterpret_cast<const unsigned char*>(book.data());
  for (const std::vector<Move>& game : games) {
    std::string head(BOOK_INPUT_HEAD, '\0');
    std::string tail;
    bool taken[BOOK_INPUT_WORDS] = {};
    StandardStartingBoard();
    side_to_move = 1;
    for (const Move move : game) {
      const int cluster = BookCluster(BoardState.hash_key);
      const long offset = static_cast<int32_t>(GetLittle32(bytes + 4 * cluster));
      const int word = cluster % BOOK_INPUT_WORDS;
      if (offset < BOOK_CLUSTER_START || taken[word]) break;
      const std::string records = book.substr(offset, 4 + BOOK_RECORD_BYTES * GetLittle32(bytes + offset));
      if (BOOK_INPUT_HEAD + tail.size() + records.size() > kInputLimit) break;
      taken[word] = true;
      unsigned char at[4];
      PutLittle32(at, static_cast<uint32_t>(BOOK_CLUSTER_START + tail.size()));
      head.replace(1 + 4 * word, 4, reinterpret_cast<const char*>(at), 4);
      tail += records;
      PlayGameMove(BoardState, move, side_to_move);
      side_to_move = !side_to_move;
    }
    // One seed for each of the probe's modes that choose without a search.
    for (char mode = 0; mode < 7 && !tail.empty(); mode++) {
      head[0] = mode;
      WriteScratchFile(NextSeedName().c_str(), head + tail);
    }
  }
}

// Per game: a book learning record of its opening, and a position learning
// file of positions along it.
void LearningSeeds(const std::vector<std::vector<Move>>& games) {
  static LearnLine line;
  for (size_t g = 0; g < games.size(); g++) {
    const std::vector<Move>& game = games[g];
    line.plies = 0;
    line.standard_start = true;
    StandardStartingBoard();
    side_to_move = 1;
    for (size_t k = 0; k < game.size() && k < 24; k++) {
      std::snprintf(line.moves[line.plies++], LEARN_MOVE_TEXT, "%s", FormatMove(game[k], side_to_move));
      PlayGameMove(BoardState, game[k], side_to_move);
      side_to_move = !side_to_move;
    }
    const std::string book_seed = NextSeedName();
    book_learn_file = std::fopen(book_seed.c_str(), "w");
    LearnBookLine(line, g % 2 ? 1 : 0, 600 - 300 * static_cast<int>(g), 5 + static_cast<int>(g), 100);
    std::fclose(book_learn_file);
    book_learn_file = nullptr;

    position_lrn_file = std::fopen(NextSeedName().c_str(), "w");
    std::fputs("position\n", position_lrn_file);
    StandardStartingBoard();
    side_to_move = 1;
    for (size_t k = 0; k < game.size(); k++) {
      if (k % 9 == 4) AppendPositionRecord(side_to_move, -350 - static_cast<int>(k), game[k], 60 * 5);
      PlayGameMove(BoardState, game[k], side_to_move);
      side_to_move = !side_to_move;
    }
    std::fclose(position_lrn_file);
    position_lrn_file = nullptr;
  }
}

// Per game: a ring of the positions along it; and the empty ring.
void PositionSeeds(const std::vector<std::vector<Move>>& games) {
  FILE* empty = std::fopen(NextSeedName().c_str(), "wb+");
  WriteEmptyPositionFile(empty);
  std::fclose(empty);
  for (const std::vector<Move>& game : games) {
    FILE* ring = std::fopen(NextSeedName().c_str(), "wb+");
    WriteEmptyPositionFile(ring);
    StandardStartingBoard();
    side_to_move = 1;
    for (size_t k = 0; k < game.size() && POSITION_HEADER_BYTES + POSITION_ENTRY_BYTES * (k + 1) <= kInputLimit;
         k++) {
      StorePositionEntry(ring, PositionData(60 * 4, game[k], -400, side_to_move), BoardState.hash_key, false);
      PlayGameMove(BoardState, game[k], side_to_move);
      side_to_move = !side_to_move;
    }
    std::fclose(ring);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s book_file|learn_import|position_file FOLDER GAMES.pgn\n", argv[0]);
    return 2;
  }
  folder = argv[2];
  PrepareProgram();
  SetUpGameStart();
  const std::string kind = argv[1];
  if (kind == "book_file") BookSeeds(argv[3], ReadGames(argv[3]));
  else if (kind == "learn_import") LearningSeeds(ReadGames(argv[3]));
  else if (kind == "position_file") PositionSeeds(ReadGames(argv[3]));
  else return 2;
  std::printf("%d seeds\n", seeds);
  return seeds > 0 ? 0 : 1;
}
