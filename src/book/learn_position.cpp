/*
 * Learns positions where the score dropped sharply, as text records in position.lrn and as entries
 * of a fixed-size ring in position.bin. LearnPositionScore decides whether a drop counts and
 * passes it to LearnPosition, which builds the record and the ring entry from the position on the
 * board and commits both as one update. LoadPositionLearning goes the other way, handing the ring
 * to LoadLearnedPositions once its header has been checked. The functions share the open learning
 * files and the note of which damaged file was already reported.
 */
#include "book/learn_position.h"

#include <string>

#include "board/game.h"
#include "board/position.h"
#include "book/book.h"
#include "book/book_format.h"
#include "book/learn.h"
#include "book/learn_book.h"
#include "eval/score.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/written_file.h"
#include "search/learn_hook.h"
#include "search/search_state.h"
#include "search/transposition.h"

namespace {

constexpr int kLearnFall = 333;     // a fall of the score this large is learned
constexpr int kLearnFloor = -2000;  // from a score no lower than this
constexpr int kLearnMoves = 10;     // within this many program moves of the book

// A damaged header is reported once per file.
FILE* reported_file = nullptr;

long FileSize(FILE* file) {
  if (std::fseek(file, 0, SEEK_END)) return -1;
  return std::ftell(file);
}

// True means the stream took the bytes; they may wait in its buffer until the caller flushes.
bool WriteAt(FILE* file, long offset, const unsigned char* bytes, size_t count) {
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, count, file) == count;
}

}  // namespace

// The header is set to an empty ring before anything can fail, so callers may use it even when the
// result is false, as NextEntryOf does.
bool ReadPositionHeader(FILE* file, PositionHeader* header) {
  *header = PositionHeader{0, -1};
  if (!file) return false;
  const long size = FileSize(file);
  unsigned char bytes[POSITION_HEADER_BYTES];
  const char* fault = nullptr;
  // A failed FileSize gives -1 and so ends here as well.
  if (size < POSITION_HEADER_BYTES || std::fseek(file, 0, SEEK_SET) ||
      std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
    fault = "too short for its header";
  } else {
    // A count of 5 needs slot 4, and an empty ring is count 0 with slot -1. Once the ring is full,
    // each slot from 0 up can be the newest. The range check comes first, so the size is worked
    // out only from a count within bounds.
    const int32_t count = static_cast<int32_t>(GetLittle32(bytes));
    const int32_t last = static_cast<int32_t>(GetLittle32(bytes + 4));
    // Slots fill in order until the ring is full, so the newest is count - 1 before.
    if (count < 0 || count > POSITION_RING_SLOTS || last < -1 || last >= POSITION_RING_SLOTS)
      fault = "a count or slot out of range";
    else if (count < POSITION_RING_SLOTS ? last != count - 1 : last < 0)
      fault = "a slot that does not follow its count";
    else if (size < POSITION_HEADER_BYTES + POSITION_ENTRY_BYTES * count)
      fault = "fewer entries than its header counts";
    else *header = PositionHeader{count, last};
  }
  if (!fault) return true;
  if (reported_file != file) {
    LogProblem("position learning file [%s/position.bin] is damaged (%s); its positions are not used.\n",
               LearningDirectory(), fault);
    reported_file = file;
  }
  return false;
}

void EmptyPositionHeader(unsigned char* bytes) {
  PutLittle32(bytes, 0);
  PutLittle32(bytes + 4, static_cast<uint32_t>(-1));
}

// Only the header is written: entries already in the file would stay there, but a count of 0 keeps
// them from being used.
int WriteEmptyPositionFile(FILE* file) {
  unsigned char bytes[POSITION_HEADER_BYTES];
  EmptyPositionHeader(bytes);
  return WriteAt(file, 0, bytes, sizeof bytes) && std::fflush(file) == 0;
}

namespace {

// The next entry of the ring in file and the header that counts it: the bytes
// of both and the entry's offset.
struct NextEntry {
  long offset;
  unsigned char entry[POSITION_ENTRY_BYTES];
  unsigned char head[POSITION_HEADER_BYTES];
};

// From an empty header, count 0 and slot -1, the entry goes to slot 0 and the count becomes 1. In
// a full ring the count stays and the slot after the newest, the oldest entry, is overwritten;
// after the last slot comes slot 0. A damaged header reads as empty, so the ring begins again.
NextEntry NextEntryOf(FILE* file, uint64_t data, uint64_t key) {
  PositionHeader header;
  ReadPositionHeader(file, &header);
  if (header.entry_count < POSITION_RING_SLOTS) header.entry_count++;
  header.last_slot = header.last_slot + 1 == POSITION_RING_SLOTS ? 0 : header.last_slot + 1;
  NextEntry next{};
  next.offset = POSITION_HEADER_BYTES + POSITION_ENTRY_BYTES * header.last_slot;
  PutLittle64(next.entry, data);
  PutLittle64(next.entry + 8, key);
  PutLittle32(next.head, static_cast<uint32_t>(header.entry_count));
  PutLittle32(next.head + 4, static_cast<uint32_t>(header.last_slot));
  return next;
}

}  // namespace

// Writes straight to the file, without the redo file that LearnPosition's update goes through.
// Without flush, success says only that the stream accepted the bytes.
int StorePositionEntry(FILE* file, uint64_t data, uint64_t key, bool flush) {
  if (!file) return 0;
  const NextEntry next = NextEntryOf(file, data, key);
  const bool ok = WriteAt(file, next.offset, next.entry, sizeof next.entry) &&
                  WriteAt(file, 0, next.head, sizeof next.head) && (!flush || std::fflush(file) == 0);
  if (ok) reported_file = nullptr;
  else LogProblem("unable to write position learning file [%s/position.bin].\n", LearningDirectory());
  return ok;
}

// Depth takes bits 0 to 15, the move 16 to 36, the value 43 to 61 and the side bit 63. MATE is
// added to make the value non-negative, so it must not be below -MATE; larger fields are cut by
// their masks.
uint64_t PositionData(int depth, Move move, int value, Side side) {
  return (static_cast<uint64_t>(depth) & 0xffff) | ((static_cast<uint64_t>(move) & 0x1fffff) << 16) |
         ((static_cast<uint64_t>(value + MATE) & 0x7ffff) << 43) | (static_cast<uint64_t>(side ? 1 : 0) << 63);
}

void PositionText(char* out, size_t size, Side side) {
  // Indexed by piece code plus 7: code 1 gives 'P' at index 8, code -1 gives 'p' at index 6.
  // Positive codes are White's.
  constexpr char kLetters[] = "qrb*knp PNK*BRQ";
  // Large enough: eight ranks of at most 8 characters and a slash make 72, and side, castling,
  // target square and the closing zero add at most 11.
  char text[128];
  size_t n = 0;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      const int code = BoardState.board[8 * rank + file];
      if (code == 0) {
        empty++;
        continue;
      }
      // Empty squares are written only when a piece follows on the same rank: a lone white king on
      // e1 gives "4K/", an empty rank just "/".
      if (empty) text[n++] = static_cast<char>('0' + empty);
      empty = 0;
      text[n++] = kLetters[code + 7];
    }
    text[n++] = '/';
  }
  text[n++] = ' ';
  text[n++] = side ? 'w' : 'b';
  text[n++] = ' ';
  // Bit 1 is the king's side and bit 2 the queen's side. The test for more than 0 is needed
  // because a negative value would have those bits set too.
  const int white = ply_state[0].white_castle_rights;
  const int black = ply_state[0].black_castle_rights;
  if (white > 0 && (white & 1)) text[n++] = 'K';
  if (white > 0 && (white & 2)) text[n++] = 'Q';
  if (black > 0 && (black & 1)) text[n++] = 'k';
  if (black > 0 && (black & 2)) text[n++] = 'q';
  // The target square itself, as savepos writes it; the reader takes either square.
  if (const int target = ply_state[0].ep_target_square) {
    text[n++] = ' ';
    text[n++] = static_cast<char>('a' + File(target));
    text[n++] = static_cast<char>('1' + Rank(target));
  }
  text[n] = '\0';
  std::snprintf(out, size, "%s", text);
}

std::string PositionRecordText(Side side, int value, int move, int depth) {
  char text[128];
  PositionText(text, sizeof text, side);
  std::string record = std::string("[White \"") + (side ? ProgramTag() : opponent_name) + "\"]\n";
  record += std::string("[Black \"") + (side ? opponent_name : ProgramTag()) + "\"]\n";
  record += std::string("[Date \"") + LearnDate() + "\"]\n";
  char tail[200];
  // ImportPositions reads these two lines back: the word "setboard" at the start of a line, then
  // value, move and depth in this order, closed by a brace.
  std::snprintf(tail, sizeof tail, "setboard %s\n{%d %d %d}\n", text, value, move, depth);
  return record + tail;
}

void AppendPositionRecord(Side side, int value, int move, int depth) {
  if (!position_lrn_file) return;
  const std::string record = PositionRecordText(side, value, move, depth);
  FILE* f = position_lrn_file;
  // Taken before the write, because the failure path needs to know where the partial record
  // begins.
  const long start = RecordStart(f);
  const bool ok = std::fputs(record.c_str(), f) >= 0 && std::fflush(f) == 0;
  if (!ok) {
    DropPartialRecord(f, start);
    LogProblem("unable to write position learning file [%s/position.lrn].\n", LearningDirectory());
  }
}

// The position must be on the board when this is called, since both its text and its hash key are
// read from there. A file that is not open is left out of the update.
bool LearnPosition(Side side, int value, int move, int depth, uint64_t data, const LearnProgress* progress) {
  LearnUpdate update;
  if (position_lrn_file) update.journal_text = PositionRecordText(side, value, move, depth);
  if (position_bin_file) {
    const NextEntry next = NextEntryOf(position_bin_file, data, BoardState.hash_key);
    // The entry before the header, so that the header never names an entry not written.
    update.Put(next.offset, next.entry, sizeof next.entry);
    update.Put(0, next.head, sizeof next.head);
  }
  if (progress) {
    update.progress_path = progress->path;
    update.progress_text = progress->text;
  }
  const std::string binary = std::string(LearningDirectory()) + "/position.bin";
  const bool done = CommitLearning(PositionLearnTarget(), update, "position.lrn", binary.c_str());
  // A committed update has written a valid header, so damage found later in this file is reported
  // anew.
  if (done) reported_file = nullptr;
  return done;
}

// With a previous score of 100, a value of -233 is learned and -232 is not. A previous score of
// exactly -2000 still qualifies.
void LearnPositionScore(Side side, int previous, int value, const LineRecord& line) {
  if (previous < kLearnFloor || previous < value + kLearnFall || moves_since_book > kLearnMoves) return;
  LogPrint(0, "learning position, wtm=%d  value=%d\n", side, value);
  // At least 1, so that 60 * iteration - 60 cannot fall below 0; PositionData's 16-bit mask would
  // turn a negative depth into a large one.
  const int iteration = line.line_depth > 0 ? line.line_depth : 1;
  // The line's moves start at index 1; an empty line leaves move 0.
  const Move move = line.line_end >= 1 ? line.path[1] : 0;
  LearnPosition(side, value, static_cast<int>(move), 60 * iteration,
                PositionData(60 * iteration - 60, move, value, side), nullptr);
}

void LoadPositionLearning() {
  // Tested before the header is read, so nothing is loaded once ten moves have been played since
  // the book.
  if (!position_bin_file || moves_since_book >= kLearnMoves) return;
  PositionHeader header;
  if (ReadPositionHeader(position_bin_file, &header) && header.entry_count > 0)
    LoadLearnedPositions(position_bin_file);
}
