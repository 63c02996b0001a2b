/*
 * Maps the two files of each class, one per side to move, and answers look-ups straight from that
 * memory. Open keeps a class with both files or not at all, and marks in held_ those Probe may
 * read. Probe brings the position into the layout's colours and order, then reads two bytes at the
 * computed index. Open and Close change what Probe reads, so neither may run during a look-up.
 */
#include "epdkit/epd_tbmap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "epdkit/epd_tbfile.h"

int EPDMappedTablebases::Open(const std::string& directory) {
  Close();
  bool flipped;
  EPDClassOfMen(nullptr, 0, flipped);  // its table is made here, before any thread looks up
  int mapped = 0;
  for (int c = 0; c < EPD_TB_CLASSES; c++) {
    Class& entry = classes_[c];
    EPDLayoutOf(c, entry.layout);
    bool sound = true;
    for (int colour = 0; colour < 2 && sound; colour++) {
      const std::string path = EPDTablebaseFileName(directory, c, colour);
      long long size = 0;
      sound = EPDCheckTablebaseFile(path, entry.layout, colour, &size) == EPD_TB_FILE_SOUND;
      if (!sound) break;
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      struct stat status {};
      // The file is opened anew after the check, so its size is compared again: reading a mapping
      // past the file's end raises SIGBUS.
      sound = fd >= 0 && ::fstat(fd, &status) == 0 &&
              static_cast<uint64_t>(status.st_size) == EPDTablebaseFileBytes(entry.layout);
      void* base = sound ? ::mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_SHARED, fd, 0)
                         : MAP_FAILED;
      // The mapping outlives the descriptor.
      if (fd >= 0) ::close(fd);
      sound = base != MAP_FAILED;
      if (!sound) break;
      entry.side[colour].base = base;
      entry.side[colour].bytes = static_cast<uint64_t>(status.st_size);
      entry.side[colour].values = static_cast<const unsigned char*>(base) + EPD_TB_HEADER_BYTES;
    }
    // The first side may already be mapped when the second fails.
    if (!sound) {
      for (Mapped& m : entry.side) {
        if (m.base) ::munmap(m.base, static_cast<size_t>(m.bytes));
        m = Mapped{};
      }
      continue;
    }
    held_[c] = true;
    mapped++;
    if (entry.layout.men > most_men_) most_men_ = entry.layout.men;
  }
  return mapped;
}

void EPDMappedTablebases::Close() {
  for (int c = 0; c < EPD_TB_CLASSES; c++) {
    for (Mapped& m : classes_[c].side) {
      if (m.base) ::munmap(m.base, static_cast<size_t>(m.bytes));
      m = Mapped{};
    }
    held_[c] = false;
  }
  most_men_ = -1;
}

bool EPDMappedTablebases::Probe(const EPDTablebaseMen& men, int16_t& value) const {
  // With nothing mapped the limit is -1, which turns away even bare kings.
  if (men.count > most_men_) return false;
  bool flipped;
  const int c = EPDClassOfMen(men.man, men.count, flipped);
  if (c < 0 || !held_[c]) return false;
  const Class& entry = classes_[c];
  const EPDClassLayout& layout = entry.layout;
  // The men in layout order; with the colours exchanged Black's men become
  // White's on the board turned over.
  const int turn = flipped ? 56 : 0;
  const uint8_t recolour = flipped ? 8 : 0;
  EPDClassSquares squares{};
  // Exclusive-or with 56 mirrors the rank and keeps the file: 4 becomes 60.
  squares.white_king = (flipped ? men.black_king : men.white_king) ^ turn;
  squares.black_king = (flipped ? men.white_king : men.black_king) ^ turn;
  bool used[EPD_TB_MAX_MEN] = {};
  for (int i = 0; i < men.count; i++) {
    const uint8_t man = men.man[i] ^ recolour;
    for (int slot = 0; slot < layout.men; slot++) {
      // Marking slots as used gives two equal men separate slots.
      if (!used[slot] && layout.man[slot] == man) {
        used[slot] = true;
        squares.man[slot] = men.square[i] ^ turn;
        break;
      }
    }
  }
  const int side = men.active ^ (flipped ? 1 : 0);
  const uint64_t index = EPDClassIndexOf(layout, squares);
  const unsigned char* at = entry.side[side].values + 2 * index;
  // Low byte first: FE 7F gives 32766, mate in 1.
  value = static_cast<int16_t>(at[0] | at[1] << 8);
  return value != EPD_TB_NO_POSITION;
}
