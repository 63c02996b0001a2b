#include "book/learn_import.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "book/book_file.h"
#include "book/game_snapshot.h"
#include "book/learn.h"
#include "book/learn_book.h"
#include "book/learn_position.h"
#include "eval/score.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/replaced_file.h"
#include "platform/signals.h"
#include "platform/text.h"

namespace {

// The whole file, line by line (line ends dropped). The file is read before
// anything is written, so that importing a learning file into itself neither
// loses it to "clear" nor reads back what the import appends.
bool ReadLines(const char* file_name, std::vector<std::string>* lines) {
  FILE* file = std::fopen(file_name, "r");
  if (!file) {
    LogProblem("unable to open %s for input\n", file_name);
    return false;
  }
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') {
      lines->push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines->push_back(line);
  std::fclose(file);
  return true;
}

// An import's progress, kept beside the binary it goes into while it runs:
// which file (by its contents), and how many of its lines are in. An import
// that was stopped goes on after them when it is run again.
struct ImportProgress {
  std::string path;  // "<binary>.import"
  std::string file_id;
  size_t lines_done = 0;
  size_t lines = 0;
  std::string name;

  std::string Text(size_t done) const {
    return file_id + " " + std::to_string(done) + " " + std::to_string(lines) + " " + name + "\n";
  }
};

std::string ContentId(const std::vector<std::string>& lines) {
  uint64_t hash = 1469598103934665603ULL;
  for (const std::string& line : lines) {
    for (unsigned char c : line + "\n") hash = (hash ^ c) * 1099511628211ULL;
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Reads what an earlier import left in progress.path: the lines of this file
// it took in, 0 when none (or when it was another file's, which is said).
size_t EarlierProgress(ImportProgress& progress, const char* file_name) {
  FILE* file = std::fopen(progress.path.c_str(), "r");
  if (!file) return 0;
  char id[32] = "";
  unsigned long done = 0, lines = 0;
  char name[4200] = "";
  const int got = std::fscanf(file, "%31s %lu %lu %4199[^\n]", id, &done, &lines, name);
  std::fclose(file);
  if (got < 3) return 0;
  if (progress.file_id != id || done > progress.lines) {
    LogProblem("an earlier import of %s stopped after line %lu of %lu and was not finished.\n",
               got == 4 ? name : "another file", done, lines);
    return 0;
  }
  LogPrint(0, "%s: an earlier import of this file stopped after line %lu of %lu; it goes on from line %lu.\n",
           file_name, done, lines, done + 1);
  return done;
}

// The import goes no further: a termination request or a failed write.
void StoppedAfter(const ImportProgress& progress, size_t done) {
  LogProblem("import of %s stopped after line %zu of %zu; import it again to go on.\n", progress.name.c_str(),
             done, progress.lines);
}

void FinishProgress(const ImportProgress& progress) {
  std::remove(progress.path.c_str());
  SyncFolderOf(progress.path);
}

void Skipped(const char* file_name, int line, const char* why) {
  LogPrint(0, "%s, line %d: %s; skipped.\n", file_name, line, why);
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A tag line's text between its quotes; the opponent is the player who is not
// this program. Returns the side the tag names for the program: 1 White, 0
// Black, -1 neither.
int ReadTag(const std::string& line, char* opponent) {
  const size_t open = line.find('"');
  const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) return -1;
  const std::string text = line.substr(open + 1, close - open - 1);
  const bool white = line.find("White") != std::string::npos;
  const bool black = line.find("Black") != std::string::npos;
  if (!white && !black) return -1;
  if (text.find("Marlix") == std::string::npos) {
    CopyText(opponent, OPPONENT_NAME_SIZE, text.c_str());
    return -1;
  }
  return text.find("Marlix v") != std::string::npos ? (white ? 1 : 0) : -1;
}

bool BlankLine(const std::string& line) {
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Opens position.bin and position.lrn for an import when start-up did not
// (position learning off): the imported positions are kept all the same.
bool OpenPositionFilesForImport(bool* opened_here) {
  *opened_here = !position_bin_file && !position_lrn_file;
  OpenPositionLearningFiles();
  return position_bin_file != nullptr;
}

// "clear": position.lrn and position.bin start again empty.
bool ClearPositionFiles() {
  CloseLearningFile(&position_bin_file, "position.bin");
  CloseLearningFile(&position_lrn_file, "position.lrn");
  CreatePositionLrn();
  return CreatePositionBin();
}

// The learned values and counts of every record of book.bin back to none.
void ClearBookLearning() {
  static BookRecord records[BOOK_CLUSTER_CAPACITY];
  for (int i = 0; i < BOOK_INDEX_ENTRIES; i++) {
    int count = 0;
    long offset = 0;
    if (ReadBookCluster(book_file, i, records, BOOK_CLUSTER_CAPACITY, &count, &offset) != BOOK_CLUSTER_READ)
      continue;
    for (int r = 0; r < count; r++) records[r].book_learn = BOOK_LEARN_ZERO;
    if (!WriteBookCluster(book_file, offset, records, count)) {
      LogProblem("unable to write book file [%s]; its learning is not cleared.\n", book_file.path);
      return;
    }
  }
}

// "clear": book.lrn starts again empty.
void ClearBookLearnFile() {
  CloseLearningFile(&book_learn_file, "book.lrn");
  CreateBookLrn();
}

}  // namespace

void ImportLearning(const char* file_name, bool clear) {
  FILE* file = std::fopen(file_name, "r");
  if (!file) {
    LogProblem("unable to open %s for input\n", file_name);
    return;
  }
  char word[16] = "";
  const int got = std::fscanf(file, "%15s", word);
  std::fclose(file);
  if (got != 1) return;
  if (!std::strcmp(word, "position")) ImportPositions(file_name, clear);
  else ImportBookLines(file_name, clear);
}

void ImportPositions(const char* file_name, bool clear) {
  std::vector<std::string> lines;
  if (!ReadLines(file_name, &lines)) return;
  ImportProgress progress;
  progress.path = std::string(LearningDirectory()) + "/position.bin.import";
  progress.file_id = ContentId(lines);
  progress.lines = lines.size();
  progress.name = file_name;
  const size_t resume = EarlierProgress(progress, file_name);
  // An import that goes on was cleared when it began.
  if (resume) clear = false;
  bool opened_here = false;
  if (clear ? !ClearPositionFiles() : !OpenPositionFilesForImport(&opened_here)) return;
  GameSnapshot game;
  TakeSnapshot(&game);
  char saved_opponent[OPPONENT_NAME_SIZE];
  CopyText(saved_opponent, sizeof saved_opponent, opponent_name);

  int added = 0;
  bool stopped = false;
  std::string position;  // the position text of the record being read
  int position_line = 0;
  for (size_t i = std::max<size_t>(1, resume); i < lines.size(); i++) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (BlankLine(line)) continue;
    if (line[0] == '[') {
      ReadTag(line, opponent_name);
      continue;
    }
    if (line[0] != '{') {
      if (!position.empty()) Skipped(file_name, position_line, "a position without its value");
      if (StartsWith(line, "setboard")) {
        position = line.substr(8);
      } else {
        // The record is read on: the position text follows the word that stands there.
        LogProblem("ERROR.  missing setboard command in file.\n");
        const size_t word_end = line.find_first_of(" \t", line.find_first_not_of(" \t"));
        position = word_end == std::string::npos ? std::string() : line.substr(word_end);
        if (position.empty()) Skipped(file_name, number, "no position after the word");
      }
      position_line = number;
      continue;
    }
    int value = 0;
    int move = 0;
    int depth = 0;
    char close = 0;
    if (position.empty()) {
      Skipped(file_name, number, "a value without its position");
    } else if (std::sscanf(line.c_str(), "{%d %d %d%c", &value, &move, &depth, &close) != 4 || close != '}' ||
               value <= -MATE || value >= MATE || depth < 0 || depth > 0xffff) {
      Skipped(file_name, number, "not a learned value, move and depth");
    } else if (!SetUpFenQuietly(position.c_str())) {
      Skipped(file_name, position_line, "not a position");
    } else {
      if (termination_signalled) {
        StoppedAfter(progress, position_line - 1);
        stopped = true;
        position.clear();
        break;
      }
      // The record, its entry and the progress go in together; a failure
      // stops the import with both files as they were before the record.
      const LearnProgress step{progress.path, progress.Text(i + 1)};
      if (!LearnPosition(side_to_move, value, move, depth,
                         PositionData(depth, static_cast<Move>(move), value, side_to_move), &step)) {
        StoppedAfter(progress, position_line - 1);
        stopped = true;
        position.clear();
        break;
      }
      added++;
    }
    position.clear();
  }
  if (!position.empty()) Skipped(file_name, position_line, "a position without its value");
  if (!stopped) FinishProgress(progress);

  PositionHeader header;
  ReadPositionHeader(position_bin_file, &header);
  LogPrint(0, "added %d new positions to position.bin\n", added);
  LogPrint(0, "      %d total positions in position.bin\n", header.entry_count);
  RestoreSnapshot(game);
  CopyText(opponent_name, sizeof opponent_name, saved_opponent);
  if (opened_here && !(learning_mode & LEARN_POSITION)) {
    CloseLearningFile(&position_bin_file, "position.bin");
    CloseLearningFile(&position_lrn_file, "position.lrn");
  }
}

namespace {

// Plays the words of a line from the standard starting position, where the book
// lines begin, and keeps those that are legal moves, as the program writes them.
void ReadLineMoves(const std::vector<std::string>& words, LearnLine* line) {
  line->plies = 0;
  line->standard_start = true;
  GameSnapshot game;
  TakeSnapshot(&game);
  if (SetUpLineStart(true)) {
    Side side = side_to_move;
    for (const std::string& token : words) {
      if (line->plies >= LEARN_LINE_PLIES) break;
      const Move move = ParseMove(token.c_str(), side, 1);
      if (!move) continue;
      CopyText(line->moves[line->plies++], LEARN_MOVE_TEXT, FormatMove(move, side));
      PlayGameMove(BoardState, move, side);
      side = !side;
    }
  }
  RestoreSnapshot(game);
}

// Splits a move line into its move words: move numbers fall away, and words that
// then do not begin with a letter are passed over. True when "exit" ends the file.
bool MoveWords(const std::string& text, std::vector<std::string>* words) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) i++;
    const size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) i++;
    std::string word = text.substr(start, i - start);
    if (word.empty()) break;
    if (word != "0-0" && word != "0-0-0") {
      word.erase(0, word.find_first_not_of("0123456789."));
      if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0]))) continue;
    }
    if (word == "exit") return true;
    words->push_back(word);
  }
  return false;
}

}  // namespace

void ImportBookLines(const char* file_name, bool clear) {
  std::vector<std::string> lines;
  if (!ReadLines(file_name, &lines)) return;
  if (!book_file.file) {
    LogProblem("no book file is open; no learned lines imported.\n");
    return;
  }
  ImportProgress progress;
  progress.path = std::string(book_file.path) + ".import";
  progress.file_id = ContentId(lines);
  progress.lines = lines.size();
  progress.name = file_name;
  const size_t resume = EarlierProgress(progress, file_name);
  // An import that goes on was cleared when it began.
  if (clear && !resume) {
    ClearBookLearnFile();
    ClearBookLearning();
  }
  char saved_opponent[OPPONENT_NAME_SIZE];
  CopyText(saved_opponent, sizeof saved_opponent, opponent_name);

  static LearnLine line;
  int added = 0;
  bool in_record = false;  // tags seen, the numbers not yet
  int record_line = 0;
  int program_side = -1;  // the side the tags give the program
  std::vector<std::string> words;
  bool done = false;
  bool stopped = false;
  for (size_t i = resume; i < lines.size() && !done; i++) {
    const std::string& text = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (BlankLine(text)) continue;
    if (text[0] == '[') {
      if (in_record && !words.empty()) Skipped(file_name, record_line, "a line without its learned value");
      if (!in_record || !words.empty()) {
        words.clear();
        program_side = -1;
        record_line = number;
      }
      in_record = true;
      LogPrint(1, "%s\n", text.c_str());
      const int side = ReadTag(text, opponent_name);
      if (side >= 0) program_side = side;
      continue;
    }
    if (!in_record) {
      Skipped(file_name, number, "not part of a learned line");
      continue;
    }
    const size_t brace = text.find('{');
    done = MoveWords(text.substr(0, brace), &words);
    if (done || brace == std::string::npos) continue;
    int value = 0;
    int depth = 0;
    int rating_difference = 0;
    char close = 0;
    in_record = false;
    if (std::sscanf(text.c_str() + brace, "{%d %d %d%c", &value, &depth, &rating_difference, &close) != 4 ||
        close != '}') {
      Skipped(file_name, number, "not a learned value, depth and rating difference");
      continue;
    }
    if (termination_signalled) {
      StoppedAfter(progress, record_line - 1);
      stopped = true;
      break;
    }
    ReadLineMoves(words, &line);
    // A line this program wrote ends with the opponent's move: an even count of
    // plies when it had White. The tag naming the program says it directly.
    const Side side = program_side >= 0 ? program_side : (line.plies % 2 == 0 ? 1 : 0);
    // The line's records, its journal record and the progress go in together.
    const LearnProgress step{progress.path, progress.Text(i + 1)};
    if (!LearnBookLine(line, side, value, depth, rating_difference, &step)) {
      StoppedAfter(progress, record_line - 1);
      stopped = true;
      break;
    }
    added++;
  }
  if (in_record && !words.empty() && !done && !stopped)
    Skipped(file_name, record_line, "a line without its learned value");
  if (!stopped) FinishProgress(progress);
  CopyText(opponent_name, sizeof opponent_name, saved_opponent);
  LogPrint(0, "added %d learned book lines to book.bin\n", added);
}
