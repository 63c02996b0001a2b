// The record that data generation writes for each training position: 32 bytes,
// little-endian, so that a trainer can map a whole file as an array.
//
//   bytes  0-7   occupied squares, bit s for square s (a1 = bit 0)
//   bytes  8-23  one 4-bit code per occupied square, in rising square order, the
//                low half of each byte first: kind (0 pawn, 1 knight, 2 bishop,
//                3 rook, 4 queen, 5 king), plus 8 for a black man
//   bytes 24-25  search score for the side to move, 1/1000 pawn, signed
//   byte  26     bit 0: White to move; bit 1: the last record of its game
//   byte  27     game result for White: 0 lost, 1 drawn, 2 won
//   byte  28     half-moves since the last capture or pawn move
//   bytes 29-31  the game's number in its file, from 0
#pragma once

#include <cstdint>

#include "board/types.h"

constexpr int TRAINING_RECORD_BYTES = 32;
// Scores are kept within this bound (the int16 field).
constexpr int TRAINING_SCORE_BOUND = 32000;
// Most men a record holds (the code field).
constexpr int TRAINING_MOST_MEN = 32;

struct TrainingPosition {
  int8_t board[64];   // piece codes, a1 first
  Side side;          // the side to move
  int score;          // for the side to move
  int result;         // for White: 0 lost, 1 drawn, 2 won
  int fifty_count;    // half-moves since the last capture or pawn move
  uint32_t game;      // number of the game in its file (24 bits)
  bool last_of_game;  // the game's last record
};

// Packs position into out; false (out unchanged) for more men than a record holds.
bool PackTrainingRecord(const TrainingPosition& position, unsigned char out[TRAINING_RECORD_BYTES]);
// Unpacks a record; false for one that no writer makes (codes past the occupied
// squares' count, an unknown code, a result beyond 2, not one king each).
bool UnpackTrainingRecord(const unsigned char in[TRAINING_RECORD_BYTES], TrainingPosition* position);
