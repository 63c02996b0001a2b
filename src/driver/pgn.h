// Games in PGN: reading the items of a game file one at a time (comments,
// variations, annotation glyphs, move numbers and judgement marks passed over),
// and writing the tag header.
#pragma once

#include <cstddef>
#include <cstdio>

enum PgnItem {
  PGN_END,   // "exit" or the end of the file
  PGN_TAG,   // a tag line, whole
  PGN_MOVE,  // a word that may be a move, without its number and marks
};

// The next item of the game file into buffer.
PgnItem NextPgnItem(FILE* game, char* buffer, size_t size);

// Castling written with zeros, possibly with a check or mate mark.
bool IsZeroCastling(const char* text);
// The text of a move without its number ("12.", "12...", joined "12.Nf3"), its
// judgement marks ("b5!?", "Nd5?") and the punctuation of a sentence ("Nf3,").
void MoveText(const char* token, char* buffer, size_t size);
// Only words shaped like a move should be offered to the tolerant move parser,
// which reads plain words of a comment ("both") as moves.
bool LooksLikeMove(const char* text);

// Writes the tags Event, Site, Date, Round, White, WhiteElo, Black, BlackElo and
// Result from the PGN tag settings, with the given date and result.
void WritePgnTags(FILE* out, const char* date, const char* result);
