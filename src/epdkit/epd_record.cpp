/*
 * Converts between a line of EPD text and an EPDRecord. Decoding moves one cursor through
 * placement, active colour, castling, en-passant target, optional counters and operations; each
 * helper leaves it just past what it consumed. Counters are held as operations first and copied
 * into the position at the end. Encoding writes the four fields from the position and the rest
 * from the operation list.
 */
#include "epdkit/epd_record.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kStandardOpcodes[] = {
    "acd",        "acn",        "acs",         "am",     "bm",     "c0",     "c1", "c2",   "c3",
    "c4",         "c5",         "c6",          "c7",     "c8",     "c9",     "ce", "dm",   "draw_accept",
    "draw_claim", "draw_offer", "draw_reject", "eco",    "fmvn",   "hmvc",   "id", "nic",  "noop",
    "pm",         "pv",         "rc",          "refcom", "refreq", "resign", "sm", "tcgs", "tcri",
    "tcsi",       "ts",         "v0",          "v1",     "v2",     "v3",     "v4", "v5",   "v6",
    "v7",         "v8",         "v9",          "ptp",    "sv"};

// Writes occupied squares only, so the board must have been cleared before. In "4P3" on rank index
// 3 the digit moves file to 4, the pawn lands on 8 * 3 + 4 = 28 (e4), and the 3 brings file to 8,
// which ends the rank.
bool DecodePlacement(const char*& p, EPDPosition& pos) {
  for (int rank = 7; rank >= 0; rank--) {
    int file = 0;
    while (file < 8) {
      const char c = *p;
      if (c >= '1' && c <= '8') {
        file += c - '0';
        // A digit may not run past the h-file: "p8" would give 1 + 8 = 9.
        if (file > 8) return false;
        p++;
        continue;
      }
      // strchr also matches the terminating zero, so the end of the text is tested separately.
      const char* letter = c ? std::strchr("PNBRQKpnbrqk", c) : nullptr;
      if (!letter) return false;
      const int index = static_cast<int>(letter - "PNBRQKpnbrqk");
      // The letters stand in kind order, White's six first: 'r' has index 9, so colour 9 / 6 = 1
      // and kind 9 % 6 + 1 = 4, a black rook.
      pos.board[8 * rank + file++] = EPDMan(index / 6, index % 6 + 1);
      p++;
    }
    if (rank > 0 && *p++ != '/') return false;
  }
  return *p == ' ' || *p == '\t';
}

void SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t') p++;
}

// A line break ends a word but is not skipped as a blank, so reading at the end of the line yields
// an empty word and false.
bool ReadWord(const char*& p, std::string& word) {
  SkipBlanks(p);
  word.clear();
  while (*p && !std::isspace(static_cast<unsigned char>(*p))) word += *p++;
  return !word.empty();
}

bool IsNumber(const std::string& text, long& value) {
  // Nine digits give at most 999999999, which fits both long and the int32_t counters. Signs fail
  // the digit test below.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

bool ValidOpcode(const std::string& opcode) {
  if (opcode.empty() || opcode.size() > 15 || !std::isalpha(static_cast<unsigned char>(opcode[0])))
    return false;
  for (char c : opcode) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

bool DecodeOperations(const char*& p, EPDRecord& record) {
  for (;;) {
    SkipBlanks(p);
    if (*p == '\0' || *p == '\n' || *p == '\r') return true;
    EPDOperation op;
    while (*p && !std::isspace(static_cast<unsigned char>(*p)) && *p != ';') op.opcode += *p++;
    if (!ValidOpcode(op.opcode)) return false;
    // Collects operands up to the semicolon, which may follow the last one directly or after
    // blanks. An opcode with no operands is accepted.
    for (;;) {
      SkipBlanks(p);
      if (*p == ';') {
        p++;
        break;
      }
      if (*p == '\0' || *p == '\n' || *p == '\r') return false;  // an operation without its semicolon
      EPDOperand operand{"", false};
      // Between quotes, blanks and semicolons belong to the text, and there is no escape for a
      // quote. The line ending before the closing quote makes the record malformed.
      if (*p == '"') {
        operand.quoted = true;
        p++;
        while (*p && *p != '"' && *p != '\n' && *p != '\r') operand.text += *p++;
        if (*p != '"') return false;
        p++;
      } else {
        while (*p && !std::isspace(static_cast<unsigned char>(*p)) && *p != ';') operand.text += *p++;
      }
      op.operands.push_back(std::move(operand));
    }
    record.operations.push_back(std::move(op));
  }
}

// Reads a counter operation's single numeric operand into the position field.
bool ApplyCounter(const EPDRecord& record, const char* opcode, int32_t& field) {
  const EPDOperation* op = EPDFindOperation(record, opcode);
  // Without the operation the field keeps the default set by EPDClear, and that counts as success.
  if (!op) return true;
  long value;
  if (op->operands.size() != 1 || op->operands[0].quoted || !IsNumber(op->operands[0].text, value))
    return false;
  field = static_cast<int32_t>(value);
  return true;
}

}  // namespace

bool EPDIsStandardOpcode(const std::string& opcode) {
  for (const char* standard : kStandardOpcodes) {
    if (opcode == standard) return true;
  }
  return false;
}

bool EPDDecode(const char* line, EPDRecord& record) {
  EPDClear(record.position);
  record.operations.clear();
  EPDPosition& pos = record.position;
  const char* p = line;
  SkipBlanks(p);
  if (!DecodePlacement(p, pos)) return false;
  std::string word;
  if (!ReadWord(p, word) || (word != "w" && word != "b")) return false;
  pos.active = word == "w" ? EPD_WHITE : EPD_BLACK;
  if (!ReadWord(p, word)) return false;
  if (word != "-") {
    for (char c : word) {
      const char* flag = std::strchr("KQkq", c);
      if (!c || !flag) return false;
      // The order of "KQkq" matches the EPD_CASTLE_* bits: 'k' has index 2, giving 4,
      // EPD_CASTLE_BK. A repeated letter is rejected below.
      const uint8_t bit = static_cast<uint8_t>(1 << (flag - "KQkq"));
      if (pos.castling & bit) return false;
      pos.castling |= bit;
    }
  }
  if (!ReadWord(p, word)) return false;
  if (word != "-") {
    // The target lies behind the pawn of the side that just moved, so its rank is 6 with White to
    // move and 3 with Black to move. "e3" becomes 8 * 2 + 4 = 20.
    if (word.size() != 2 || word[0] < 'a' || word[0] > 'h' || word[1] != (pos.active == EPD_WHITE ? '6' : '3'))
      return false;
    pos.ep = static_cast<int8_t>(8 * (word[1] - '1') + (word[0] - 'a'));
  }
  // A FEN line's two counters, when they follow the fields.
  const char* after = p;
  // Looks ahead with a second cursor, and p advances only when both words are numbers. Otherwise
  // the same text is read again as operations; the two cannot be confused, since an opcode must
  // begin with a letter.
  std::string first, second;
  long hmvc, fmvn;
  if (ReadWord(after, first) && IsNumber(first, hmvc) && ReadWord(after, second) && IsNumber(second, fmvn)) {
    record.operations.push_back(EPDOperation{"hmvc", {{first, false}}});
    record.operations.push_back(EPDOperation{"fmvn", {{second, false}}});
    p = after;
  }
  if (!DecodeOperations(p, record)) return false;
  EPDFindKings(pos);
  // EPDFindOperation returns the first match, so counters given in FEN style, which were pushed
  // first, take precedence over later hmvc or fmvn operations.
  return ApplyCounter(record, "hmvc", pos.hmvc) && ApplyCounter(record, "fmvn", pos.fmvn);
}

std::string EPDEncodeFields(const EPDPosition& pos) {
  std::string out;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      const uint8_t man = pos.board[8 * rank + file];
      if (man == 0) {
        empty++;
        continue;
      }
      // A run of empty squares is written when a man ends it, or after the loop when the rank
      // does.
      if (empty) out += static_cast<char>('0' + empty);
      empty = 0;
      const char letter = kEPDKindLetters[EPDKindOf(man)];
      out += EPDColourOf(man) == EPD_WHITE ? letter : static_cast<char>(std::tolower(letter));
    }
    if (empty) out += static_cast<char>('0' + empty);
    if (rank > 0) out += '/';
  }
  out += pos.active == EPD_WHITE ? " w " : " b ";
  if (pos.castling == 0) out += '-';
  for (int i = 0; i < 4; i++) {
    if (pos.castling & (1 << i)) out += "KQkq"[i];
  }
  out += ' ';
  if (pos.ep == EPD_NO_SQUARE) {
    out += '-';
  } else {
    out += static_cast<char>('a' + EPDFileOf(pos.ep));
    out += static_cast<char>('1' + EPDRankOf(pos.ep));
  }
  return out;
}

// The position's hmvc and fmvn are not consulted here. A changed counter reaches the text only if
// its operation is updated too, for instance with EPDSetOperation.
std::string EPDEncode(const EPDRecord& record) {
  std::string out = EPDEncodeFields(record.position);
  for (const EPDOperation& op : record.operations) {
    out += ' ';
    out += op.opcode;
    for (const EPDOperand& operand : op.operands) {
      out += ' ';
      if (operand.quoted) out += '"';
      out += operand.text;
      if (operand.quoted) out += '"';
    }
    out += ';';
  }
  return out;
}

// The pointer refers into record.operations, so adding or deleting operations can invalidate it.
const EPDOperation* EPDFindOperation(const EPDRecord& record, const char* opcode) {
  for (const EPDOperation& op : record.operations) {
    if (op.opcode == opcode) return &op;
  }
  return nullptr;
}

bool EPDDeleteOperation(EPDRecord& record, const char* opcode) {
  for (auto it = record.operations.begin(); it != record.operations.end(); ++it) {
    if (it->opcode == opcode) {
      record.operations.erase(it);
      return true;
    }
  }
  return false;
}

void EPDSetOperation(EPDRecord& record, const char* opcode, const std::vector<EPDOperand>& operands) {
  // Each call deletes one match, so the loop also clears duplicates before the new operation is
  // appended.
  while (EPDDeleteOperation(record, opcode)) {
  }
  record.operations.push_back(EPDOperation{opcode, operands});
}

void EPDSetOperation(EPDRecord& record, const char* opcode, const std::string& operand) {
  EPDSetOperation(record, opcode, std::vector<EPDOperand>{{operand, false}});
}
