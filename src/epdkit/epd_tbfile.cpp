/*
 * Stores and loads the values of one class and side to move. Writer and readers build the header
 * with the same FillHeader, so a file is accepted only when all 32 bytes equal what the writer
 * would produce for that layout and colour. Values are split and joined by shifts, which keeps the
 * format independent of the machine's byte order.
 */
#include "epdkit/epd_tbfile.h"

#include <cstdio>
#include <cstring>

namespace {

// Unused bytes must be zero because the whole header is compared later. The count goes low byte
// first: KK's 640 is stored as 128, 2 and six zeros.
void FillHeader(unsigned char* header, const EPDClassLayout& layout, int colour) {
  std::memset(header, 0, EPD_TB_HEADER_BYTES);
  std::memcpy(header, "MarlixTB", 8);
  header[8] = 1;  // format
  header[9] = static_cast<unsigned char>(colour);
  std::strncpy(reinterpret_cast<char*>(header + 12), EPDClassName(layout.index), 12);
  for (int i = 0; i < 8; i++) header[24 + i] = static_cast<unsigned char>(layout.size >> (8 * i));
}

bool HeaderMatches(std::FILE* file, const EPDClassLayout& layout, int colour) {
  unsigned char expected[EPD_TB_HEADER_BYTES], found[EPD_TB_HEADER_BYTES];
  FillHeader(expected, layout, colour);
  // A match leaves the file at byte 32, where EPDReadTablebase continues with the values.
  return std::fread(found, 1, sizeof found, file) == sizeof found &&
         std::memcmp(expected, found, sizeof found) == 0;
}

}  // namespace

bool EPDWriteTablebase(const std::string& path, const EPDClassLayout& layout, int colour,
                       const std::vector<int16_t>& values) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  unsigned char header[EPD_TB_HEADER_BYTES];
  FillHeader(header, layout, colour);
  bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  std::vector<unsigned char> bytes(values.size() * 2);
  for (size_t i = 0; i < values.size(); i++) {
    const uint16_t v = static_cast<uint16_t>(values[i]);
    bytes[2 * i] = static_cast<unsigned char>(v);
    bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
  }
  ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first so that it happens even after a failed write; its result counts because
  // buffered bytes may fail only then.
  return std::fclose(file) == 0 && ok;
}

bool EPDReadTablebase(const std::string& path, const EPDClassLayout& layout, int colour,
                      std::vector<int16_t>& values) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bool ok = HeaderMatches(file, layout, colour);
  // Memory is taken only once the header matches, and the caller's vector stays untouched until
  // every byte has been read.
  std::vector<unsigned char> bytes(ok ? layout.size * 2 : 0);
  ok = ok && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  if (!ok) return false;
  values.resize(layout.size);
  for (size_t i = 0; i < values.size(); i++)
    values[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return true;
}

bool EPDReadTablebaseValue(const std::string& path, const EPDClassLayout& layout, int colour, uint64_t index,
                           int16_t& value) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  unsigned char bytes[2];
  bool ok = index < layout.size && HeaderMatches(file, layout, colour) &&
            std::fseek(file, static_cast<long>(EPD_TB_HEADER_BYTES + 2 * index), SEEK_SET) == 0 &&
            std::fread(bytes, 1, 2, file) == 2;
  std::fclose(file);
  if (!ok) return false;
  value = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
  // An index without a position still sets value, but the result is false.
  return value != EPD_TB_NO_POSITION;
}
