// Position learning: positions in which the program's score fell sharply soon
// after it left the book, kept in position.bin (a ring of 65536 entries behind an
// 8-byte header) and as text records in position.lrn, and fed to the
// transposition table at the start of the searches that follow the book.
#pragma once

#include "search/search_state.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "board/types.h"

constexpr int POSITION_RING_SLOTS = 65536;
constexpr long POSITION_HEADER_BYTES = 8;
constexpr long POSITION_ENTRY_BYTES = 16;

// The header: entries written (at most the ring's size) and the slot of the
// newest, -1 when there is none.
struct PositionHeader {
  int32_t entry_count;
  int32_t last_slot;
};

// Reads the header of file. A header that does not fit the file (counts out of
// range, a slot beyond the ring or the entries, a file too short for its count)
// is reported once and read as the empty header; false then.
bool ReadPositionHeader(FILE* file, PositionHeader* header);
// The empty file: the header alone. Returns 1 when written.
int WriteEmptyPositionFile(FILE* file);
// The 8 bytes of the empty header.
void EmptyPositionHeader(unsigned char* bytes);
// Stores one entry in the next slot of the ring and the header after it (the
// entry first, so that the header never names an entry not written). Returns 1
// when both were written.
int StorePositionEntry(FILE* file, uint64_t data, uint64_t key, bool flush);

// The data word of an entry: stored depth (bits 0-15), the move (16-36), value +
// MATE (43-61) and the side to move (bit 63).
uint64_t PositionData(int depth, Move move, int value, Side side);

// The current position as position.lrn writes it: the ranks from 8 down, empty
// squares at the end of a rank left out and every rank closed by "/", then the
// side, the castling letters and the en-passant target square.
void PositionText(char* out, size_t size, Side side);
// Appends a record for the current position to position.lrn, side to move side.
void AppendPositionRecord(Side side, int value, int move, int depth);
// The same record as text.
std::string PositionRecordText(Side side, int value, int move, int depth);

struct LearnProgress;
// Learns the current position: its record goes to position.lrn and its entry
// (data, the position's key) into the next slot of position.bin, both or
// neither, with the import's progress when given. False when nothing could be
// learned (said).
bool LearnPosition(Side side, int value, int move, int depth, uint64_t data, const LearnProgress* progress);

// After a program move (side, the score of its previous and of this search):
// learns the position when the score fell by 333 or more from no lower than
// -2000, within ten moves of the book.
void LearnPositionScore(Side side, int previous, int value, const LineRecord& line);
