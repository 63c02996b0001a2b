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
// What a class file is: missing, sound (the header of its class and side and
// exactly the bytes the class needs), or damaged (anything else: cut short by
// a write that did not finish, too long, or another class's).
enum EPDTablebaseFileState { EPD_TB_FILE_MISSING, EPD_TB_FILE_SOUND, EPD_TB_FILE_DAMAGED };
// The bytes a sound file of the class has.
uint64_t EPDTablebaseFileBytes(const EPDClassLayout& layout);
// The state of the file at path for the class and side; size receives its size
// in bytes (-1 when missing).
EPDTablebaseFileState EPDCheckTablebaseFile(const std::string& path, const EPDClassLayout& layout, int colour,
                                            long long* size);
// Reads a whole file of the class and side; false when missing or not sound.
bool EPDReadTablebase(const std::string& path, const EPDClassLayout& layout, int colour,
                      std::vector<int16_t>& values);
// Looks up the one value of an index.
enum EPDTablebaseLookup {
  EPD_TB_FOUND,         // value holds the position's value
  EPD_TB_NOT_HELD,      // the file is missing, or the index stands for no position
  EPD_TB_DAMAGED_FILE,  // the file is there but not sound
};
EPDTablebaseLookup EPDReadTablebaseValue(const std::string& path, const EPDClassLayout& layout, int colour,
                                         uint64_t index, int16_t& value);
