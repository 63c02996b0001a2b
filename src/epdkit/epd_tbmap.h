// The class files of a tablebase folder mapped into memory, for look-ups fast
// enough for every node of a search: the files are mapped read-only once, and a
// look-up then reads one value with no system call, no file name and no
// allocation. The map never changes after Open, so that any number of threads
// may look up at once.
#pragma once

#include <cstdint>
#include <string>

#include "epdkit/epd_tbclass.h"

// A position as the files see it: the kings, at most EPD_TB_MAX_MEN other men
// (man codes and squares, in any order) and the side to move. Castling and
// en-passant rights are not part of it: the files hold positions without them.
struct EPDTablebaseMen {
  int white_king;
  int black_king;
  int count;
  uint8_t man[EPD_TB_MAX_MEN];
  int square[EPD_TB_MAX_MEN];
  int active;  // EPD_WHITE or EPD_BLACK
};

class EPDMappedTablebases {
 public:
  EPDMappedTablebases() = default;
  EPDMappedTablebases(const EPDMappedTablebases&) = delete;
  EPDMappedTablebases& operator=(const EPDMappedTablebases&) = delete;
  ~EPDMappedTablebases() { Close(); }

  // Maps every class of directory whose two files are sound (a damaged or
  // missing one leaves its class out); the number of classes mapped.
  int Open(const std::string& directory);
  // Unmaps every file.
  void Close();
  // The most men besides the kings of a mapped class, -1 when none is mapped.
  int MostMen() const { return most_men_; }
  // The stored value of the position (file encoding, epd_tbfile.h); false when
  // its class is not mapped.
  bool Probe(const EPDTablebaseMen& men, int16_t& value) const;

 private:
  struct Mapped {
    const unsigned char* values = nullptr;  // after the header
    void* base = nullptr;                   // the mapping, header included
    uint64_t bytes = 0;
  };
  struct Class {
    EPDClassLayout layout;
    Mapped side[2];  // by side to move in the files
  };
  Class classes_[EPD_TB_CLASSES] = {};
  bool held_[EPD_TB_CLASSES] = {};
  int most_men_ = -1;
};
