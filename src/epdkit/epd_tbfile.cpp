/*
 * Stores the values of one class and side to move as a fixed header followed by two bytes per
 * index, and reads them back whole or singly. Writer and readers share FillHeader, so a file is
 * accepted only if its header equals, byte for byte, the one that would be written for the same
 * class and side. Both ways of reading check length and header before using a value; the values
 * themselves carry no checksum.
 */
#include "epdkit/epd_tbfile.h"

#include <cstdio>
#include <cstring>

#include "epdkit/epd_file_service.h"

namespace {

void FillHeader(unsigned char* header, const EPDClassLayout& layout, int colour) {
  // Zeroing first gives the unused bytes a fixed value, which the comparison of whole headers in
  // HeaderMatches relies on.
  std::memset(header, 0, EPD_TB_HEADER_BYTES);
  std::memcpy(header, "MarlixTB", 8);
  header[8] = 1;  // format
  header[9] = static_cast<unsigned char>(colour);
  std::strncpy(reinterpret_cast<char*>(header + 12), EPDClassName(layout.index), 12);
  for (int i = 0; i < 8; i++) header[24 + i] = static_cast<unsigned char>(layout.size >> (8 * i));
}

// Reads from the current file position, so the caller must first seek to the start.
bool HeaderMatches(std::FILE* file, const EPDClassLayout& layout, int colour) {
  unsigned char expected[EPD_TB_HEADER_BYTES], found[EPD_TB_HEADER_BYTES];
  FillHeader(expected, layout, colour);
  return std::fread(found, 1, sizeof found, file) == sizeof found &&
         std::memcmp(expected, found, sizeof found) == 0;
}

}  // namespace

// The number of values must be layout.size; with another count the file's length would fail the
// later checks.
bool EPDWriteTablebase(const std::string& path, const EPDClassLayout& layout, int colour,
                       const std::vector<int16_t>& values) {
  unsigned char header[EPD_TB_HEADER_BYTES];
  FillHeader(header, layout, colour);
  std::vector<unsigned char> bytes(header, header + EPD_TB_HEADER_BYTES);
  bytes.resize(EPD_TB_HEADER_BYTES + values.size() * 2);
  for (size_t i = 0; i < values.size(); i++) {
    // The unsigned form makes the byte split plain: -32767 becomes 0x8001 and is stored as 01 80.
    const uint16_t v = static_cast<uint16_t>(values[i]);
    bytes[EPD_TB_HEADER_BYTES + 2 * i] = static_cast<unsigned char>(v);
    bytes[EPD_TB_HEADER_BYTES + 2 * i + 1] = static_cast<unsigned char>(v >> 8);
  }
  return EPDReplaceWholeFile(path, bytes.data(), bytes.size());
}

uint64_t EPDTablebaseFileBytes(const EPDClassLayout& layout) { return EPD_TB_HEADER_BYTES + 2 * layout.size; }

EPDTablebaseFileState EPDCheckTablebaseFile(const std::string& path, const EPDClassLayout& layout, int colour,
                                            long long* size) {
  *size = -1;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return EPD_TB_FILE_MISSING;
  const bool sized = std::fseek(file, 0, SEEK_END) == 0;
  *size = sized ? std::ftell(file) : -1;
  // The size is tested for a negative first, because a failed ftell gives -1, which the cast would
  // turn into a huge number.
  const bool sound = sized && *size >= 0 && static_cast<uint64_t>(*size) == EPDTablebaseFileBytes(layout) &&
                     std::fseek(file, 0, SEEK_SET) == 0 && HeaderMatches(file, layout, colour);
  std::fclose(file);
  return sound ? EPD_TB_FILE_SOUND : EPD_TB_FILE_DAMAGED;
}

bool EPDReadTablebase(const std::string& path, const EPDClassLayout& layout, int colour,
                      std::vector<int16_t>& values) {
  long long size = 0;
  // The check closes the file again, so it is reopened below. On any failure values keeps its old
  // contents.
  if (EPDCheckTablebaseFile(path, layout, colour, &size) != EPD_TB_FILE_SOUND) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<unsigned char> bytes(layout.size * 2);
  const bool ok = std::fseek(file, EPD_TB_HEADER_BYTES, SEEK_SET) == 0 &&
                  std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  if (!ok) return false;
  values.resize(layout.size);
  for (size_t i = 0; i < values.size(); i++)
    values[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return true;
}

EPDTablebaseLookup EPDReadTablebaseValue(const std::string& path, const EPDClassLayout& layout, int colour,
                                         uint64_t index, int16_t& value) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return EPD_TB_NOT_HELD;
  unsigned char bytes[2];
  // A file cut short (or grown) is never read: its values may not be the class's.
  const bool sized = std::fseek(file, 0, SEEK_END) == 0 &&
                     static_cast<uint64_t>(std::ftell(file)) == EPDTablebaseFileBytes(layout) &&
                     std::fseek(file, 0, SEEK_SET) == 0 && HeaderMatches(file, layout, colour);
  // Index 5 lies at byte 32 + 2 * 5 = 42. The largest classes, two pieces and a pawn, take
  // 805306400 bytes, so the offset fits a 32-bit long.
  const bool ok = sized && index < layout.size &&
                  std::fseek(file, static_cast<long>(EPD_TB_HEADER_BYTES + 2 * index), SEEK_SET) == 0 &&
                  std::fread(bytes, 1, 2, file) == 2;
  std::fclose(file);
  if (!sized) return EPD_TB_DAMAGED_FILE;
  if (!ok) return EPD_TB_NOT_HELD;
  value = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
  // The marker for no position has by now been stored in value too, so callers must go by the
  // returned state.
  return value != EPD_TB_NO_POSITION ? EPD_TB_FOUND : EPD_TB_NOT_HELD;
}
