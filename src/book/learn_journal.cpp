/*
 * Carries a learning update to a journal and a binary file so that a stopped run's work can be
 * finished later. CommitLearnUpdate first deals with a leftover redo file, notes the journal's
 * size, writes the update out as redo text and then applies it; RecoverLearnUpdate parses that
 * text and goes through the same Apply. The size noted beforehand tells a repeat where the record
 * belongs, so it is not appended twice. Until the commit the puts stay in memory, where Overlay
 * can read them back.
 */
#include "book/learn_journal.h"

#include <unistd.h>

#include <cstring>

#include "platform/replaced_file.h"

namespace {

// ParseRedo compares this byte for byte, so after a change RecoverLearnUpdate would remove redo
// files already on disk without applying them.
constexpr const char* kHeading = "marlix learning update 1\n";

// The flush empties the stream's buffer, so that a later ftruncate on the descriptor agrees with
// the stream. The stream is left at its end; -1 means failure.
long SizeOf(FILE* file) {
  if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  return std::ftell(file);
}

// Raw bytes could include a line end, and ParseRedo reads the puts line by line; as digits, byte
// 10 becomes "0a". The loop variable is unsigned so that bytes from 128 up still index within the
// table.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

bool FromHex(const std::string& text, std::string* bytes) {
  if (text.size() % 2) return false;
  // Only the lower-case digits that Hex writes are accepted; "ff" gives 15 * 16 + 15 = 255.
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  bytes->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<char>(high * 16 + low));
  }
  return true;
}

// The redo file: the heading, the journal's size before the update and the
// record, the puts, the progress, and "end" (so that a file cut short is known).
std::string RedoText(const LearnUpdate& update, long journal_size) {
  std::string text = kHeading;
  // The record's length goes ahead of it because the record has line ends of its own. The size is
  // -1 when no journal is open, which ApplyJournal takes as nothing to append.
  text += "journal " + std::to_string(journal_size) + " " + std::to_string(update.journal_text.size()) + "\n";
  text += update.journal_text + "\n";
  text += "puts " + std::to_string(update.puts.size()) + "\n";
  for (const auto& [offset, bytes] : update.puts) text += std::to_string(offset) + " " + Hex(bytes) + "\n";
  text += "progress " + std::to_string(update.progress_path.size()) + " " +
          std::to_string(update.progress_text.size()) + "\n";
  text += update.progress_path + update.progress_text + "\nend\n";
  return text;
}

// Reads a redo file back; false when it is not a whole one.
bool ParseRedo(const std::string& text, LearnUpdate* update, long* journal_size) {
  size_t at = 0;
  // Needs a closing line end and steps past it, so text cut off in mid-line fails; take below goes
  // by count instead and may cross line ends.
  auto line = [&](std::string* out) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    *out = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  auto take = [&](size_t length, std::string* out) {
    if (at + length > text.size()) return false;
    *out = text.substr(at, length);
    at += length;
    return true;
  };
  if (text.compare(0, std::strlen(kHeading), kHeading) != 0) return false;
  at = std::strlen(kHeading);
  std::string field;
  long size = 0;
  unsigned long length = 0;
  if (!line(&field) || std::sscanf(field.c_str(), "journal %ld %lu", &size, &length) != 2) return false;
  if (!take(length, &update->journal_text) || !line(&field) || !field.empty()) return false;
  unsigned long count = 0;
  if (!line(&field) || std::sscanf(field.c_str(), "puts %lu", &count) != 1) return false;
  for (unsigned long i = 0; i < count; i++) {
    char hex[200] = "";
    long offset = 0;
    std::string bytes;
    // Offset, space and digits together must stay under 200 characters, or the whole redo file is
    // refused. A put of 16 bytes takes 32 digits.
    if (!line(&field) || field.size() >= sizeof hex ||
        std::sscanf(field.c_str(), "%ld %199s", &offset, hex) != 2 || offset < 0 || !FromHex(hex, &bytes))
      return false;
    update->puts.emplace_back(offset, bytes);
  }
  unsigned long path_length = 0, progress_length = 0;
  if (!line(&field) || std::sscanf(field.c_str(), "progress %lu %lu", &path_length, &progress_length) != 2)
    return false;
  if (!take(path_length, &update->progress_path) || !take(progress_length, &update->progress_text))
    return false;
  // The first, empty line is the line end RedoText adds after the counted progress text. The last
  // line needs its line end too, so losing even the final byte is noticed.
  if (!line(&field) || !field.empty() || !line(&field) || field != "end") return false;
  *journal_size = size;
  return true;
}

// The journal holds the record after journal_size bytes: as it does already
// when a stopped run got that far, else appended there again.
bool ApplyJournal(FILE* journal, long journal_size, const std::string& record) {
  if (!journal || record.empty() || journal_size < 0) return true;
  const long size = SizeOf(journal);
  if (size < 0) return false;
  // With a noted size of 1000 and a record of 90 bytes, a journal of 1090 or more is compared from
  // byte 1000 on. One of 1040 cannot hold the record and is cut back to 1000 below.
  if (size >= journal_size + static_cast<long>(record.size())) {
    std::string there(record.size(), '\0');
    if (std::fseek(journal, journal_size, SEEK_SET) == 0 &&
        std::fread(there.data(), 1, there.size(), journal) == there.size() && there == record)
      return true;
  }
  // A record the stopped run left cut short goes, and the whole one takes its place.
  if (size > journal_size && ftruncate(fileno(journal), journal_size) != 0) return false;
  // C requires a seek between the read above and a write on the same stream. The sync comes before
  // ApplyBinary changes anything.
  const bool written = std::fseek(journal, 0, SEEK_END) == 0 &&
                       std::fwrite(record.data(), 1, record.size(), journal) == record.size() &&
                       SyncToDisk(journal);
  if (written) return true;
  // No half record stays before the next one.
  std::clearerr(journal);
  // Takes the smaller size because ftruncate to a larger one would pad the journal with zero
  // bytes.
  if (ftruncate(fileno(journal), size < journal_size ? size : journal_size) == 0)
    std::fseek(journal, 0, SEEK_END);
  return false;
}

// A failure partway can leave earlier puts written; the redo file kept for that result lets a
// repeat write them all again.
bool ApplyBinary(FILE* binary, const LearnUpdate& update) {
  if (!binary || update.puts.empty()) return true;
  for (const auto& [offset, bytes] : update.puts) {
    if (std::fseek(binary, offset, SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), binary) != bytes.size())
      return false;
  }
  return SyncToDisk(binary);
}

void ApplyProgress(const LearnUpdate& update) {
  if (update.progress_path.empty()) return;
  if (update.progress_text.empty()) {
    unlink(update.progress_path.c_str());
    SyncFolderOf(update.progress_path);
  } else {
    ReplaceFileWith(update.progress_path, update.progress_text.data(), update.progress_text.size());
  }
}

// The progress comes last, so an import never counts lines whose journal or binary write failed.
// Its own outcome is not part of the result.
LearnCommit Apply(const LearnTarget& target, const LearnUpdate& update, long journal_size) {
  if (!ApplyJournal(target.journal, journal_size, update.journal_text)) return LEARN_JOURNAL_FAILED;
  if (!ApplyBinary(target.binary, update)) return LEARN_BINARY_FAILED;
  ApplyProgress(update);
  return LEARN_COMMITTED;
}

// Appends to text, so the caller passes an empty string. A read error ends the loop like the end
// of the file, and ParseRedo then refuses the shortened text.
bool ReadWhole(const std::string& path, std::string* text) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char block[4096];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text->append(block, got);
  std::fclose(file);
  return true;
}

// A redo file that came back after later updates would write its older bytes over theirs, hence
// the folder sync after the unlink.
void RemoveRedo(const LearnTarget& target) {
  unlink(target.redo_path.c_str());
  SyncFolderOf(target.redo_path);
}

}  // namespace

// Only an exact match of offset and size counts: a put of 16 bytes at 8 does not answer a request
// for 8 bytes at 8.
bool LearnUpdate::Overlay(long offset, unsigned char* bytes, size_t size) const {
  for (auto put = puts.rbegin(); put != puts.rend(); ++put) {
    if (put->first == offset && put->second.size() == size) {
      std::memcpy(bytes, put->second.data(), size);
      return true;
    }
  }
  return false;
}

// A replaced put keeps its place in the list, and ApplyBinary writes in list order.
void LearnUpdate::Put(long offset, const unsigned char* bytes, size_t size) {
  for (auto& put : puts) {
    if (put.first == offset && put.second.size() == size) {
      put.second.assign(reinterpret_cast<const char*>(bytes), size);
      return;
    }
  }
  puts.emplace_back(offset, std::string(reinterpret_cast<const char*>(bytes), size));
}

LearnCommit CommitLearnUpdate(const LearnTarget& target, const LearnUpdate& update) {
  // An update this run could not finish goes first: the next would take its
  // file. While it cannot be finished, nothing else is learned.
  if (access(target.redo_path.c_str(), F_OK) == 0 && !RecoverLearnUpdate(target)) return LEARN_NOT_STARTED;
  const long journal_size = target.journal ? SizeOf(target.journal) : -1;
  if (target.journal && journal_size < 0) return LEARN_JOURNAL_FAILED;
  const std::string redo = RedoText(update, journal_size);
  if (!ReplaceFileWith(target.redo_path, redo.data(), redo.size())) return LEARN_NOT_STARTED;
  const LearnCommit result = Apply(target, update, journal_size);
  // The binary is untouched when the journal failed: nothing is left to redo.
  if (result != LEARN_BINARY_FAILED) RemoveRedo(target);
  return result;
}

bool RecoverLearnUpdate(const LearnTarget& target) {
  std::string text;
  if (target.redo_path.empty() || !ReadWhole(target.redo_path, &text)) return false;
  LearnUpdate update;
  long journal_size = -1;
  // A redo file is put in place only whole: one that is not comes from elsewhere.
  if (!ParseRedo(text, &update, &journal_size)) {
    RemoveRedo(target);
    return false;
  }
  // Uses the size saved in the redo file, since the journal may already have grown by the record.
  // On failure the file stays, and CommitLearnUpdate starts nothing new until a later try
  // succeeds.
  if (Apply(target, update, journal_size) != LEARN_COMMITTED) return false;
  RemoveRedo(target);
  return true;
}
