/*
 * Converts a position to a fixed-size byte record and back. The record starts with a bit set of
 * occupied squares, followed by a four-bit code for each man in square order, then the score,
 * flags, result, fifty count and game number. Both directions share the offsets below, so a change
 * of layout must reach both. Each builds its result in a local and copies it out at the end, so a
 * failed call leaves the caller's data untouched.
 */
#include "driver/training_record.h"

#include <algorithm>
#include <cstring>

#include "eval/nnue_features.h"
#include "platform/little_endian.h"

namespace {

constexpr int kBlackBit = 8;
constexpr int kCodesAt = 8;
constexpr int kScoreAt = 24;
constexpr int kFlagsAt = 26;
constexpr int kResultAt = 27;
constexpr int kFiftyAt = 28;
constexpr int kGameAt = 29;

// Even indexes sit in the low half of a byte: i = 5 reads the high four bits of codes[2].
int Nibble(const unsigned char* codes, int i) { return (codes[i / 2] >> (4 * (i & 1))) & 15; }

}  // namespace

bool PackTrainingRecord(const TrainingPosition& position, unsigned char out[TRAINING_RECORD_BYTES]) {
  unsigned char record[TRAINING_RECORD_BYTES] = {};
  uint64_t occupied = 0;
  int men = 0;
  for (int square = 0; square < 64; square++) {
    const int code = position.board[square];
    if (!code) continue;
    if (men == TRAINING_MOST_MEN) return false;
    occupied |= 1ULL << square;
    // A black man of kind 2 is stored as 10; the reader gets the kind from 10 & 7 and the colour
    // from 10 & 8.
    const int nibble = nnue::KindOf(code) + (code < 0 ? kBlackBit : 0);
    record[kCodesAt + men / 2] |= static_cast<unsigned char>(nibble << (4 * (men & 1)));
    men++;
  }
  PutLittle64(record, occupied);
  const int score = std::clamp(position.score, -TRAINING_SCORE_BOUND, TRAINING_SCORE_BOUND);
  // A score of -2 becomes 65534, stored as bytes 254 and 255; the reader's cast to int16_t
  // restores the sign.
  const uint16_t bits = static_cast<uint16_t>(static_cast<int16_t>(score));
  record[kScoreAt] = static_cast<unsigned char>(bits);
  record[kScoreAt + 1] = static_cast<unsigned char>(bits >> 8);
  record[kFlagsAt] =
      static_cast<unsigned char>((position.side == WHITE ? 1 : 0) | (position.last_of_game ? 2 : 0));
  record[kResultAt] = static_cast<unsigned char>(position.result);
  record[kFiftyAt] = static_cast<unsigned char>(std::clamp(position.fifty_count, 0, 255));
  // Three bytes keep the low 24 bits of the game number.
  for (int i = 0; i < 3; i++) record[kGameAt + i] = static_cast<unsigned char>(position.game >> (8 * i));
  std::memcpy(out, record, sizeof record);
  return true;
}

bool UnpackTrainingRecord(const unsigned char in[TRAINING_RECORD_BYTES], TrainingPosition* position) {
  TrainingPosition p = {};
  const uint64_t occupied = GetLittle64(in);
  int men = 0;
  int kings[2] = {0, 0};
  for (int square = 0; square < 64; square++) {
    if (!(occupied >> square & 1)) continue;
    if (men == TRAINING_MOST_MEN) return false;
    // Codes carry no square: the next one belongs to the next set bit, so both loops must visit
    // squares in the same order.
    const int nibble = Nibble(in + kCodesAt, men++);
    const int kind = nibble & 7;
    if (kind >= nnue::kKinds) return false;
    const bool black = nibble & kBlackBit;
    const int type = nnue::kTypeOfKind[kind];
    if (type == KING) kings[black ? 0 : 1]++;
    p.board[square] = static_cast<int8_t>(black ? -type : type);
  }
  // The codes past the last man are left zero by the writer.
  for (int i = men; i < TRAINING_MOST_MEN; i++)
    if (Nibble(in + kCodesAt, i)) return false;
  // Requires exactly one king a side, a result from 0 to 2 and no flag bits beyond the two
  // defined.
  if (kings[0] != 1 || kings[1] != 1 || in[kResultAt] > 2 || (in[kFlagsAt] & ~3)) return false;
  p.score = static_cast<int16_t>(in[kScoreAt] | (in[kScoreAt + 1] << 8));
  p.side = (in[kFlagsAt] & 1) ? WHITE : BLACK;
  p.last_of_game = in[kFlagsAt] & 2;
  p.result = in[kResultAt];
  p.fifty_count = in[kFiftyAt];
  p.game = in[kGameAt] | (in[kGameAt + 1] << 8) | (static_cast<uint32_t>(in[kGameAt + 2]) << 16);
  *position = p;
  return true;
}
