// What book learning needs of the game: the moves played so far. Provided by the
// driver, which keeps the game record (driver/game_record.cpp).
#pragma once

#include <cstddef>

// Half-move index of the game (0 = the first) as its move text into buffer; ""
// for a half-move that was skipped. Returns 0 when the game has no such half-move.
int GameMoveText(int index, char* buffer, size_t size);
