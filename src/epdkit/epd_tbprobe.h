// Looking up a toolkit position in the tablebase files of a folder.
#pragma once

#include <cstdint>
#include <string>

#include "epdkit/epd_position.h"

// The value of a legal position with at most three men besides the kings, in
// the file encoding (32768 - 2n mates in n, 2n - 32767 is mated in n, 0 draws).
// An en-passant capture open is played out one move deep over the files.
// False when a class's file is missing or damaged, or the position is one the
// files do not hold: castling still possible. A damaged file's name goes to
// damaged (when given).
bool EPDProbeTablebase(const EPDPosition& pos, const std::string& directory, int16_t& value,
                       std::string* damaged = nullptr);
