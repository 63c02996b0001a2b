/*
 * Writes a legal move as SAN and finds the legal move that a SAN text names. Both directions rely
 * on EPDGenerateLegal: the encoder looks there for other men that could make the same move, and
 * the decoder filters the list until one move is left. The encoder also plays the move on a copy
 * to choose the check or mate mark.
 */
#include "epdkit/epd_san.h"

#include <cstring>

namespace {

void AppendSquare(std::string& out, int square) {
  out += static_cast<char>('a' + EPDFileOf(square));
  out += static_cast<char>('1' + EPDRankOf(square));
}

}  // namespace

std::string EPDEncodeSan(const EPDPosition& pos, const EPDMove& move) {
  std::string out;
  const int kind = EPDKindOf(move.man);
  if (move.flags & EPD_MOVE_CASTLE) {
    out = EPDFileOf(move.to) == 6 ? "O-O" : "O-O-O";
  } else if (kind == EPD_PAWN) {
    // A capturing pawn names its file, which is enough to identify it, since two pawns capturing
    // on one square come from different files.
    if (move.captured) {
      out += static_cast<char>('a' + EPDFileOf(move.from));
      out += 'x';
    }
    AppendSquare(out, move.to);
    if (move.promotion) {
      out += '=';
      out += kEPDKindLetters[EPDKindOf(move.promotion)];
    }
  } else {
    out += kEPDKindLetters[kind];
    // Other men of the same kind that can reach the same square decide the
    // disambiguation: the file when it tells them apart, else the rank, else both.
    EPDMoveList list;
    EPDGenerateLegal(pos, list);
    bool rival = false, same_file = false, same_rank = false;
    for (int i = 0; i < list.count; i++) {
      const EPDMove& other = list.moves[i];
      // The list holds legal moves, so a pinned man that cannot go to the square does not force a
      // disambiguation.
      if (other.man != move.man || other.to != move.to || other.from == move.from) continue;
      rival = true;
      if (EPDFileOf(other.from) == EPDFileOf(move.from)) same_file = true;
      if (EPDRankOf(other.from) == EPDRankOf(move.from)) same_rank = true;
    }
    if (rival) {
      // Rooks on a1 and a5 that can both reach a3 share a file but not a rank, so the first is
      // written "R1a3". Knights on b1 and f3 going to d2 differ in file, giving "Nbd2".
      if (!same_file) {
        out += static_cast<char>('a' + EPDFileOf(move.from));
      } else if (!same_rank) {
        out += static_cast<char>('1' + EPDRankOf(move.from));
      } else {
        AppendSquare(out, move.from);
      }
    }
    if (move.captured) out += 'x';
    AppendSquare(out, move.to);
  }
  EPDPosition next = pos;
  EPDExecute(next, move);
  // EPDExecute has switched the active colour, so next.active is the side that must answer the
  // move.
  if (EPDInCheck(next, next.active)) out += EPDHasLegalMove(next) ? '+' : '#';
  return out;
}

bool EPDDecodeSan(const EPDPosition& pos, const char* text, EPDMove& move) {
  char buffer[16];
  // Trailing marks are cut before the length test, so "Qh4#" is matched as "Qh4". The buffer then
  // takes up to 15 characters and the terminator.
  size_t length = std::strlen(text);
  while (length > 0 && std::strchr("+#!?", text[length - 1])) length--;
  if (length == 0 || length >= sizeof buffer) return false;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';

  EPDMoveList list;
  EPDGenerateLegal(pos, list);
  int found = -1;
  // Records the first match and returns false on a second, which makes the callers reject the
  // text.
  auto take = [&](int i) {
    if (found >= 0) return false;  // a second match: the text is ambiguous
    found = i;
    return true;
  };

  if (!std::strcmp(buffer, "O-O") || !std::strcmp(buffer, "0-0") || !std::strcmp(buffer, "O-O-O") ||
      !std::strcmp(buffer, "0-0-0")) {
    // Three characters mean the king side, with the king going to file 6 (g); otherwise it goes to
    // file 2 (c).
    const int file = length == 3 ? 6 : 2;
    for (int i = 0; i < list.count; i++) {
      if ((list.moves[i].flags & EPD_MOVE_CASTLE) && EPDFileOf(list.moves[i].to) == file && !take(i))
        return false;
    }
  } else {
    // Shape: [piece] [from file] [from rank] [x] to-square [=promotion]
    const char* p = buffer;
    int kind = EPD_PAWN;
    if (const char* letter = std::strchr("NBRQK", *p); letter && *p) {
      // kEPDKindLetters is indexed by kind, so a letter's offset is its kind: 'N' gives 2.
      kind = static_cast<int>(std::strchr(kEPDKindLetters, *p) - kEPDKindLetters);
      p++;
    }
    int promotion = 0;
    const char* end = buffer + length;
    if (end - p >= 2 && end[-2] == '=' && std::strchr("NBRQ", end[-1])) {
      promotion = static_cast<int>(std::strchr(kEPDKindLetters, end[-1]) - kEPDKindLetters);
      end -= 2;
    } else if (kind == EPD_PAWN && end - p >= 3 && std::strchr("NBRQ", end[-1]) && end[-2] >= '1' &&
               end[-2] <= '8') {
      promotion = static_cast<int>(std::strchr(kEPDKindLetters, end[-1]) - kEPDKindLetters);  // "e8Q"
      end -= 1;
    }
    // The target is read from the end because the parts before it are optional. In "Nbd7" the last
    // two characters give 8 * 6 + 3 = 51, and the "b" left over becomes from_file 1.
    if (end - p < 2 || end[-2] < 'a' || end[-2] > 'h' || end[-1] < '1' || end[-1] > '8') return false;
    const int to = 8 * (end[-1] - '1') + (end[-2] - 'a');
    end -= 2;
    int from_file = -1, from_rank = -1;
    bool capture = false;
    if (p < end && *p >= 'a' && *p <= 'h') from_file = *p++ - 'a';
    if (p < end && *p >= '1' && *p <= '8') from_rank = *p++ - '1';
    if (p < end && *p == 'x') {
      capture = true;
      p++;
    }
    // Characters left between the optional parts and the target make the text malformed.
    if (p != end) return false;
    for (int i = 0; i < list.count; i++) {
      const EPDMove& m = list.moves[i];
      if (EPDKindOf(m.man) != kind || m.to != to || (m.flags & EPD_MOVE_CASTLE && kind != EPD_KING)) continue;
      if (from_file >= 0 && EPDFileOf(m.from) != from_file) continue;
      if (from_rank >= 0 && EPDRankOf(m.from) != from_rank) continue;
      // An "x" demands a capture, but a piece capture written without it is still accepted; pawns
      // are held to it by the next test.
      if (capture && !m.captured) continue;
      if (kind == EPD_PAWN && !capture && m.captured) continue;  // "d5" is never a capture
      // A promoting move must name its piece, so a bare "e8" does not match one.
      if ((m.promotion ? EPDKindOf(m.promotion) : 0) != promotion) continue;
      if ((m.flags & EPD_MOVE_CASTLE) && kind == EPD_KING) continue;  // castling is written O-O
      if (!take(i)) return false;
    }
  }
  if (found < 0) return false;
  move = list.moves[found];
  return true;
}
