// Importing learning files: a position learning file (first word "position")
// into position.bin, a book learning file into book.bin. Either may come from
// this or another installation; with clear, the old learning goes first.
#pragma once

// The "import" command: reads the file's first word and imports it as positions
// or as book lines. The game on the board is left as it was.
void ImportLearning(const char* file_name, bool clear);
void ImportPositions(const char* file_name, bool clear);
void ImportBookLines(const char* file_name, bool clear);
