// Tablebase classes: the 146 material signatures with at most three men besides
// the kings, their file names, and the index of a position inside its class.
#pragma once

#include <cstdint>
#include <string>

#include "epdkit/epd_position.h"

constexpr int EPD_TB_CLASSES = 146;
constexpr int EPD_TB_MAX_MEN = 3;  // men besides the kings

// Class names in table order: three white men against the bare king (KQQQK ..
// KPPPK), two against one (KQQKQ .. KPPKP), two against none, one against one,
// one against none, then KK.
const char* EPDClassName(int index);
// The table index of a class name, or -1.
int EPDClassIndex(const std::string& name);
// "<directory>/<class>.tbw" for White to move, ".tbb" for Black.
std::string EPDTablebaseFileName(const std::string& directory, int index, int colour);

// The men of a class besides the kings, White's then Black's, strongest first,
// and how positions of the class are numbered.
struct EPDClassLayout {
  int index;
  int men;
  uint8_t man[EPD_TB_MAX_MEN];  // man codes
  bool pawns;                   // pawn classes keep only the left-right mirror
  uint64_t size;                // positions per side to move
};

void EPDLayoutOf(int index, EPDClassLayout& layout);

// The class of a position by its men, and whether it is stored with the
// colours exchanged (Black's men as White's, the board turned over): -1 when
// the position has more men than any class.
int EPDClassOfPosition(const EPDPosition& pos, bool& flipped);
// The same for the man codes of the men besides the kings, in any order; it
// neither allocates nor locks, for the look-ups of a search.
int EPDClassOfMen(const uint8_t* men, int count, bool& flipped);

// Where the values of a position's men are kept: the class, the side to move
// in its files (the other one when the colours are exchanged) and the index.
// False when the position has more men than any class.
struct EPDClassSlot {
  int index;
  int side;
  uint64_t position;
};
bool EPDClassSlotOf(const EPDPosition& pos, EPDClassSlot& slot);

// Squares of a position in layout order: the two kings, then the men.
struct EPDClassSquares {
  int white_king;
  int black_king;
  int man[EPD_TB_MAX_MEN];
};

// The index of a position in its class, the same for all its mirror images
// (and for men of one kind listed in any order).
uint64_t EPDClassIndexOf(const EPDClassLayout& layout, const EPDClassSquares& squares);
// The squares an index stands for, as numbered (not necessarily the smallest
// of its mirror images; EPDClassIndexOf of the result tells).
void EPDClassSquaresOf(const EPDClassLayout& layout, uint64_t index, EPDClassSquares& squares);
