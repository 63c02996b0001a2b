#include "board/pgn_reader.h"

#include <cctype>
#include <cstring>

#include "platform/input.h"
#include "platform/text.h"

namespace {

// Room for one word of the movetext or one tag line.
constexpr size_t kWordSize = 256;

const char* StripMoveNumber(const char* text) {
  while ((std::isdigit(static_cast<unsigned char>(*text)) || *text == '.') && !IsZeroCastling(text)) text++;
  return text;
}

// A NUL byte of a damaged file counts as a blank.
bool IsBlank(int c) { return c == '\0' || std::isspace(c); }

// Characters that end a word of the movetext even without a blank: the
// delimiters of comments and variations, which need no blank around them.
bool EndsWord(int c) { return c == EOF || IsBlank(c) || std::strchr("{}();", c); }

void SkipToLineEnd(FILE* game) {
  int c = ReadChar(game);
  while (c != EOF && c != '\n') c = ReadChar(game);
}

// Drops a brace comment whose '{' has been read: it ends at its first '}'.
void SkipComment(FILE* game) {
  int c = ReadChar(game);
  while (c != EOF && c != '}') c = ReadChar(game);
}

// Drops a variation whose '(' has been read, with the variations nested in it;
// brackets inside its comments do not count.
void SkipVariation(FILE* game) {
  int depth = 1;
  while (depth > 0) {
    const int c = ReadChar(game);
    if (c == EOF) return;
    if (c == '(') depth++;
    else if (c == ')') depth--;
    else if (c == '{') SkipComment(game);
    else if (c == ';') SkipToLineEnd(game);
  }
}

// Reads the next word of the movetext into buffer, passing over blanks, comments,
// variations and escape lines; a word beginning with '[' is a tag and runs to its
// closing bracket (one inside the quoted value does not count), so that movetext
// after it on the same line is still read. Returns 0 at the end of the file, 2 for
// a tag, 1 for a word. The character that ended a word stays unread.
int NextWord(FILE* game, char* buffer, size_t size) {
  for (;;) {
    int c = ReadChar(game);
    if (c == EOF) break;
    if (IsBlank(c) || c == ')' || c == '}') continue;
    if (c == '{') {
      SkipComment(game);
      continue;
    }
    if (c == '(') {
      SkipVariation(game);
      continue;
    }
    // "%" starts an escape line of the PGN standard (a database's own comment or
    // command): the whole line is dropped, as is the rest of a ";" line.
    if (c == ';' || c == '%') {
      SkipToLineEnd(game);
      continue;
    }
    size_t length = 0;
    if (c == '[') {
      bool quoted = false;
      while (c != EOF && c != '\n') {
        if (length + 1 < size) buffer[length++] = static_cast<char>(c);
        if (c == ']' && !quoted) break;
        if (c == '"') quoted = !quoted;
        // A backslash inside the value keeps the next character (an escaped quote) in it.
        if (c == '\\' && quoted) {
          c = ReadChar(game);
          if (c == EOF || c == '\n') break;
          if (length + 1 < size) buffer[length++] = static_cast<char>(c);
        }
        c = ReadChar(game);
      }
      if (length && buffer[length - 1] == '\r') length--;
      buffer[length] = '\0';
      return 2;
    }
    while (!EndsWord(c)) {
      if (length + 1 < size) buffer[length++] = static_cast<char>(c);
      c = ReadChar(game);
    }
    if (c != EOF) std::ungetc(c, game);
    buffer[length] = '\0';
    return 1;
  }
  buffer[0] = '\0';
  return 0;
}

}  // namespace

bool IsResultMarker(const char* text) {
  static constexpr const char* kMarkers[] = {"1-0", "0-1", "1/2-1/2", "*"};
  for (const char* marker : kMarkers)
    if (!std::strcmp(text, marker)) return true;
  return false;
}

bool IsZeroCastling(const char* text) { return std::strncmp(text, "0-0", 3) == 0; }

void MoveText(const char* token, char* buffer, size_t size) {
  std::snprintf(buffer, size, "%s", StripMoveNumber(token));
  size_t length = std::strlen(buffer);
  while (length && std::strchr("!?,;:.", buffer[length - 1])) buffer[--length] = '\0';
}

bool LooksLikeMove(const char* text) {
  const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
  if (text[0] && std::strchr("KQRBN", text[0])) return true;
  if (file(text[0]) && ((text[1] >= '1' && text[1] <= '8') || text[1] == 'x')) return true;
  return std::strncmp(text, "O-O", 3) == 0 || IsZeroCastling(text);
}

PgnItem NextPgnItem(FILE* game, char* buffer, size_t size, char* raw, size_t raw_size) {
  char word[kWordSize];
  for (;;) {
    const int kind = NextWord(game, word, sizeof word);
    if (kind == 0 || !std::strcmp(word, "exit")) break;
    if (kind == 2) {
      CopyText(buffer, size, word);
      return PGN_TAG;
    }
    if (IsResultMarker(word)) {
      CopyText(buffer, size, word);
      return PGN_RESULT;
    }
    MoveText(word, buffer, size);
    if (raw) CopyText(raw, raw_size, word);
    // Glyphs ("$1") and bare move numbers are no moves.
    if (!std::isalpha(static_cast<unsigned char>(buffer[0])) && !IsZeroCastling(buffer)) continue;
    return PGN_MOVE;
  }
  buffer[0] = '\0';
  return PGN_END;
}

bool NextCommentWord(FILE* game, char* buffer, size_t size) {
  size_t length = 0;
  int c = ReadChar(game);
  while (c != EOF && c != '}' && IsBlank(c)) c = ReadChar(game);
  while (c != EOF && c != '}' && !IsBlank(c)) {
    if (length + 1 < size) buffer[length++] = static_cast<char>(c);
    c = ReadChar(game);
  }
  buffer[length] = '\0';
  // The word before the closing brace still counts; the brace then ends the
  // comment at the next call.
  if (c == '}' && length) std::ungetc(c, game);
  return length != 0;
}

bool TagValue(const char* line, const char* name, char* value, size_t size) {
  // The tag's name is the word after the bracket, matched whole: "EventDate" and
  // "WhiteElo" name tags of their own, and a value may hold any tag's name.
  const char* start = line + (line[0] == '[');
  while (*start == ' ') start++;
  const size_t name_length = std::strcspn(start, " \t\"]");
  if (std::strlen(name) != name_length || std::strncmp(start, name, name_length)) return false;
  const char* open = std::strchr(line, '"');
  if (!open || size == 0) return false;
  // The value runs to the closing quote; a backslash makes a quote or a
  // backslash part of it.
  size_t length = 0;
  for (const char* p = open + 1; *p && *p != '"'; p++) {
    if (*p == '\\' && (p[1] == '"' || p[1] == '\\')) p++;
    if (length + 1 < size) value[length++] = *p;
  }
  value[length] = '\0';
  return true;
}

void FenForSetup(const char* fen, char* text, size_t size) {
  char placement[100] = "";
  char side[8] = "w";
  char castling[8] = "-";
  char target[8] = "-";
  std::sscanf(fen, "%99s %7s %7s %7s", placement, side, castling, target);
  std::snprintf(text, size, "%s %s %s%s%s", placement, side, std::strcmp(castling, "-") ? castling : "",
                std::strcmp(target, "-") ? " " : "", std::strcmp(target, "-") ? target : "");
}

const char* PgnResult(const char* result) { return IsResultMarker(result) ? result : "*"; }
