// What every fuzzing target shares: the program's tables built once, quiet
// output, and a scratch folder as the working directory, so that whatever a
// target's input makes the program write lands there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/types.h"

// Builds the tables and moves into the scratch folder on the first call.
void PrepareProgram();
// The input as text: at most limit bytes, cut at the first NUL.
std::string InputText(const uint8_t* data, size_t size, size_t limit);

// A book file from an input (the book target's form, which the seed maker
// writes): the first byte picks the probe's selection mode, the next
// BOOK_INPUT_WORDS little-endian words fill the index (entry i takes word
// i % BOOK_INPUT_WORDS), and the rest of the input follows the index as its clusters.
constexpr int BOOK_INPUT_WORDS = 8;
constexpr size_t BOOK_INPUT_HEAD = 1 + 4 * BOOK_INPUT_WORDS;
std::string BookFileFromInput(const uint8_t* data, size_t size);

// Writes bytes to the file name in the scratch folder, replacing it.
void WriteScratchFile(const char* name, const std::string& bytes);

// True when move is one of w's root list (ply 1) that BuildRootMoves made.
struct Worker;
bool IsRootMove(const Worker& w, Move move);
