// Reading games in PGN: the items of a game file one at a time (comments,
// variations, annotation glyphs, move numbers and judgement marks passed over),
// tag values and the words of the movetext. Text only: nothing here touches the
// position or the program's settings.
#pragma once

#include <cstddef>
#include <cstdio>

enum PgnItem {
  PGN_END,     // "exit" or the end of the file
  PGN_TAG,     // a tag line, whole
  PGN_MOVE,    // a word that may be a move, without its number and marks
  PGN_RESULT,  // the game's end marker: "1-0", "0-1", "1/2-1/2" or "*"
};

// The next item of the game file into buffer. Comments ("{...}", "; ..." to the
// end of the line) and variations (nested, with comments of their own) are
// passed over, also where no blank separates them from a move ("e4{!}e5").
// A move's word as written, number and marks included ("12.e4!?"), goes to word
// when one is given.
PgnItem NextPgnItem(FILE* game, char* buffer, size_t size, char* word = nullptr, size_t word_size = 0);
// The next word of a brace comment whose '{' has been read; false once the
// comment (or the file) has ended, its '}' then consumed.
bool NextCommentWord(FILE* game, char* buffer, size_t size);
// The quoted value of a tag line ("[FEN \"...\"]") into value (size bytes, cut to
// fit) when its tag's name is name, matched whole; false otherwise.
bool TagValue(const char* line, const char* name, char* value, size_t size);
// A PGN position text ("... w KQkq e3 0 1", "-" for none) as setboard reads it
// ("... w KQkq e3"); the move counters are dropped.
void FenForSetup(const char* fen, char* text, size_t size);

// A game termination marker: "1-0", "0-1", "1/2-1/2" or "*".
bool IsResultMarker(const char* text);
// Castling written with zeros, possibly with a check or mate mark.
bool IsZeroCastling(const char* text);
// The text of a move without its number ("12.", "12...", joined "12.Nf3"), its
// judgement marks ("b5!?", "Nd5?") and the punctuation of a sentence ("Nf3,").
void MoveText(const char* token, char* buffer, size_t size);
// Only words shaped like a move should be offered to the tolerant move parser,
// which reads plain words of a comment ("both") as moves.
bool LooksLikeMove(const char* text);

// The game-termination marker for a result text: the text itself when it is
// one of "1-0", "0-1", "1/2-1/2" and "*", else "*" (the game's result unknown),
// so that any other text read from a Result tag cannot end the movetext.
const char* PgnResult(const char* result);
