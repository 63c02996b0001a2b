/*
 * Holds the toolkit's game records and writes them as PGN. Each created game is entered in one
 * shared list, which lets a release recognise its own games and lets the final clean-up find the
 * rest. For PGN the moves are replayed from the start position on a copy, because SAN and move
 * numbers depend on the position before each move.
 */
#include "epdkit/epd_game.h"

#include <algorithm>

#include "epdkit/epd_record.h"
#include "epdkit/epd_san.h"

namespace {

std::vector<EPDGame*>& LiveGames() {
  static std::vector<EPDGame*> games;
  return games;
}

// Tag values are written with their quotes and backslashes escaped.
std::string Escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Indexed by EPDResult, so the order must follow that enum.
constexpr const char* kResultMarkers[] = {"1-0", "0-1", "1/2-1/2", "*"};

}  // namespace

EPDGame* EPDGameCreate() {
  EPDGame* game = new EPDGame;
  game->result = EPD_RESULT_UNDECIDED;
  EPDSetInitial(game->start);
  LiveGames().push_back(game);
  return game;
}

void EPDGameRelease(EPDGame* game) {
  auto& games = LiveGames();
  auto it = std::find(games.begin(), games.end(), game);
  // A pointer that is not in the list, null included, is left alone.
  if (it == games.end()) return;
  games.erase(it);
  delete game;
}

// Pointers to these games held elsewhere are invalid afterwards.
void EPDReleaseAllGames() {
  for (EPDGame* game : LiveGames()) delete game;
  LiveGames().clear();
}

int EPDRosterIndex(const char* name) {
  for (int i = 0; i < EPD_ROSTER_TAGS; i++) {
    if (std::string(name) == kEPDRosterNames[i]) return i;
  }
  return -1;
}

void EPDGameSetTag(EPDGame& game, int index, const std::string& value) {
  if (index >= 0 && index < EPD_ROSTER_TAGS) game.tags[index] = value;
}

void EPDGameAppend(EPDGame& game, const EPDMove& move) { game.moves.push_back(move); }

std::string EPDGameToPgn(const EPDGame& game) {
  std::string out;
  for (int i = 0; i < EPD_ROSTER_TAGS; i++) {
    // Appended piece by piece: GCC 12 misreads "text" + std::string as an overlapping copy.
    out += '[';
    out += kEPDRosterNames[i];
    out += " \"";
    out += Escaped(game.tags[i]);
    out += "\"]\n";
  }
  EPDPosition initial;
  EPDSetInitial(initial);
  EPDPosition pos = game.start;
  // The encoded fields lack the counters, which are appended below, so the move number is tested
  // separately.
  if (EPDEncodeFields(pos) != EPDEncodeFields(initial) || pos.fmvn != 1) {
    out += "[SetUp \"1\"]\n[FEN \"" + EPDEncodeFields(pos) + " " + std::to_string(pos.hmvc) + " " +
           std::to_string(pos.fmvn) + "\"]\n";
  }
  out += "\n";
  std::string line;
  auto emit = [&](const std::string& word) {
    // The 1 is the joining space: 75 characters and a word of 3 make 79 and fit, while a word of 4
    // starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > 79) {
      out += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  };
  bool first = true;
  for (const EPDMove& move : game.moves) {
    if (pos.active == EPD_WHITE) {
      emit(std::to_string(pos.fmvn) + ".");
    } else if (first) {
      // Black's move gets a number only when it opens the movetext, as in "12...".
      emit(std::to_string(pos.fmvn) + "...");
    }
    first = false;
    // Must come before the move is executed, since SAN describes it from the position it is played
    // in.
    emit(EPDEncodeSan(pos, move));
    EPDExecuteUpdate(pos, move);
  }
  // Wrapped like a move; the unfinished line is then written out below.
  emit(kResultMarkers[game.result]);
  out += line + "\n\n";
  return out;
}
