#include "driver/pgn.h"

#include <cctype>
#include <cstring>

#include "driver/globals.h"
#include "driver/interpreter.h"
#include "platform/input.h"

namespace {

const char* StripMoveNumber(const char* text) {
  while ((std::isdigit(static_cast<unsigned char>(*text)) || *text == '.') && !IsZeroCastling(text)) text++;
  return text;
}

// Reads and drops tokens up to and including the one that closes the span opened
// in the current token (from opened on). Variations nest; a comment ends at its
// first closing brace.
void SkipSpan(FILE* game, const char* opened, char open, char close) {
  const bool nests = open == '(';
  int depth = 0;
  char token[ARGUMENT_SIZE];
  const char* text = opened;
  for (;;) {
    for (const char* p = text; *p; p++) {
      if (*p == open && (nests || depth == 0)) depth++;
      if (*p == close && --depth <= 0) return;
    }
    if (!ReadToken(game, token, sizeof token)) return;
    text = token;
  }
}

}  // namespace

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

PgnItem NextPgnItem(FILE* game, char* buffer, size_t size) {
  char token[ARGUMENT_SIZE];
  while (ReadToken(game, token, sizeof token)) {
    if (!std::strcmp(token, "exit")) break;
    if (token[0] == '[') {
      char rest[ARGUMENT_SIZE];
      if (!ReadLine(game, rest, sizeof rest)) rest[0] = '\0';
      std::snprintf(buffer, size, "%s%s", token, rest);
      return PGN_TAG;
    }
    if (char* semicolon = std::strchr(token, ';')) {
      // A comment to the end of the line; what stands before it still counts.
      char rest[ARGUMENT_SIZE];
      ReadLine(game, rest, sizeof rest);
      *semicolon = '\0';
      if (!token[0]) continue;
    }
    if (const char* brace = std::strchr(token, '{')) {
      SkipSpan(game, brace, '{', '}');
      continue;
    }
    if (const char* paren = std::strchr(token, '(')) {
      SkipSpan(game, paren, '(', ')');
      continue;
    }
    MoveText(token, buffer, size);
    // Glyphs ("$1"), results and bare move numbers are no moves.
    if (!std::isalpha(static_cast<unsigned char>(buffer[0])) && !IsZeroCastling(buffer)) continue;
    return PGN_MOVE;
  }
  buffer[0] = '\0';
  return PGN_END;
}

void WritePgnTags(FILE* out, const char* date, const char* result) {
  std::fprintf(out, "[Event \"%s\"]\n", tag_event);
  std::fprintf(out, "[Site \"%s\"]\n", tag_site);
  std::fprintf(out, "[Date \"%s\"]\n", date);
  std::fprintf(out, "[Round \"%s\"]\n", tag_round);
  std::fprintf(out, "[White \"%s\"]\n", tag_white);
  std::fprintf(out, "[WhiteElo \"%s\"]\n", tag_white_elo);
  std::fprintf(out, "[Black \"%s\"]\n", tag_black);
  std::fprintf(out, "[BlackElo \"%s\"]\n", tag_black_elo);
  std::fprintf(out, "[Result \"%s\"]\n", result);
}
