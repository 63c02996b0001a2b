// A brute-force mate finder over the board layer alone, to check the search's
// mates against: it knows nothing of scores, ordering or tables.
#pragma once

#include <vector>

#include "board/attacks.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/movegen.h"

namespace mate_oracle {

inline std::vector<Move> LegalMoves(int side, int ply) {
  Move list[MAX_MOVES_PER_POSITION];
  Move* end = GenCaptures(BoardState, ply, side, list);
  end = GenQuietMoves(BoardState, ply, side, end);
  std::vector<Move> legal;
  for (Move* m = list; m < end; m++) {
    DoMove(BoardState, ply, *m, side);
    if (!InCheck(BoardState, side)) legal.push_back(*m);
    UndoMove(BoardState, ply, *m, side);
  }
  return legal;
}

inline bool MatesWithin(int side, int moves, int ply);

// The defender, to move at ply, is mated within moves of the attacker.
inline bool DefenderLost(int defender, int moves, int ply) {
  const std::vector<Move> replies = LegalMoves(defender, ply);
  if (replies.empty()) return InCheck(BoardState, defender) != 0;
  if (moves <= 1) return false;
  for (Move reply : replies) {
    DoMove(BoardState, ply, reply, defender);
    const bool lost = MatesWithin(!defender, moves - 1, ply + 1);
    UndoMove(BoardState, ply, reply, defender);
    if (!lost) return false;
  }
  return true;
}

// Side, to move at ply, can force mate within the given number of its moves.
inline bool MatesWithin(int side, int moves, int ply) {
  for (Move move : LegalMoves(side, ply)) {
    DoMove(BoardState, ply, move, side);
    const bool mates = DefenderLost(!side, moves, ply + 1);
    UndoMove(BoardState, ply, move, side);
    if (mates) return true;
  }
  return false;
}

// Whether move (of side at ply) forces mate within moves.
inline bool MoveMatesWithin(Move move, int side, int moves, int ply) {
  DoMove(BoardState, ply, move, side);
  const bool mates = DefenderLost(!side, moves, ply + 1);
  UndoMove(BoardState, ply, move, side);
  return mates;
}

}  // namespace mate_oracle
