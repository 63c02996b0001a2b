/*
 * Hands commands a pointer to one of two static copies of the game's position, chosen by whether a
 * search is running.
 */
#include "driver/game_position.h"

#include <cstring>

#include "driver/globals.h"

namespace {

GamePosition kept_position;
bool kept = false;
GamePosition live_position;

void CopyCurrent(GamePosition* copy) {
  std::memcpy(copy->board, BoardState.board, sizeof copy->board);
  copy->root = ply_state[0];
  copy->side = side_to_move;
}

}  // namespace

void KeepGamePosition() {
  CopyCurrent(&kept_position);
  kept = true;
}

void ForgetGamePosition() { kept = false; }

const GamePosition* GamePositionNow() {
  if (!think_active && !ponder_active) {
    // Refreshed on each call, so a pointer returned earlier sees the new contents.
    CopyCurrent(&live_position);
    return &live_position;
  }
  return kept ? &kept_position : nullptr;
}
