// Tablebase files of our own: a 32-byte header ("MarlixTB", format 1, the side
// to move, the class name, the position count) and then one signed 16-bit
// little-endian value per position index of the class (see epd_tbclass.h):
// 32768 - 2n when the side to move mates in n, 2n - 32767 when it is mated in
// n, 0 for a draw, and -32768 for an index that stands for no legal position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "epdkit/epd_tbclass.h"

constexpr int16_t EPD_TB_NO_POSITION = -32768;
constexpr int EPD_TB_HEADER_BYTES = 32;

// A value seen from the side that moved into the position: a mate for the
// side to move there is a loss one move sooner, a loss a mate one move later.
constexpr int16_t EPDValueFromMover(int16_t child) {
  return static_cast<int16_t>(child > 0 ? 1 - child : child < 0 ? -child - 1 : 0);
}

// Writes a whole file; false when it cannot be written completely.
bool EPDWriteTablebase(const std::string& path, const EPDClassLayout& layout, int colour,
                       const std::vector<int16_t>& values);
// Reads a whole file of the class and side; false when missing or not of that shape.
bool EPDReadTablebase(const std::string& path, const EPDClassLayout& layout, int colour,
                      std::vector<int16_t>& values);
// Reads the one value of an index; false when the file is missing, of another
// shape, or the index holds no position.
bool EPDReadTablebaseValue(const std::string& path, const EPDClassLayout& layout, int colour, uint64_t index,
                           int16_t& value);
