// Standard algebraic notation for toolkit moves, by the PGN standard:
// "Nbd7", "exd6", "e8=Q+", "O-O-O", "Qh4#".
#pragma once

#include <string>

#include "epdkit/epd_moves.h"

// SAN of a legal move of the position, with its check or mate mark.
std::string EPDEncodeSan(const EPDPosition& pos, const EPDMove& move);

// Finds the legal move a SAN text names. Check and mate marks, trailing "!" and
// "?" annotations and the zero form of castling ("0-0") are accepted; a file or
// rank that is not needed to tell moves apart may be given. False when the text
// names no legal move or more than one.
bool EPDDecodeSan(const EPDPosition& pos, const char* text, EPDMove& move);
