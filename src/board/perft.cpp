#include "board/perft.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/make_move_inline.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "platform/clock.h"
#include "platform/output.h"

uint64_t total_moves = 0;

namespace {

Move perft_lists[PLY_ARRAY_SIZE][MAX_MOVES_PER_POSITION];

int64_t WaitForTick() {
  const int64_t start = TickMilliseconds();
  int64_t now = start;
  while (now == start) now = TickMilliseconds();
  return now;
}

void PrintRates(const char* what, uint64_t moves, int64_t elapsed_ms) {
  // A run faster than the clock's resolution is shown as taking one millisecond.
  const int64_t divisor = elapsed_ms > 0 ? elapsed_ms : 1;
  std::printf("%s %llu moves, time=%lld microseconds\n", what, static_cast<unsigned long long>(moves),
              static_cast<long long>(elapsed_ms * 1000));
  std::printf("%s %llu moves per second\n", what,
              static_cast<unsigned long long>(moves * 1000 / static_cast<uint64_t>(divisor)));
}

}  // namespace

namespace {

// The last level untraced: the same make, test and unmake of every move, in a
// loop without the trace and the recursion, so the move stays in registers.
template <int W>
void PerftLastLevel(Position& pos, int ply, const Move* list, const Move* end, bool in_check, Bitboard pinned,
                    int ep_target) {
  uint64_t legal = 0;
  for (const Move* m = list; m < end; m++) {
    const Move move = *m;
    const bool test = in_check || MayExposeKing(move, pinned, ep_target);
    move_making::DoMoveT<W>(pos, ply, move);
    if (!test || !InCheck(pos, W)) legal++;
    move_making::UndoMoveT<W>(pos, ply, move);
  }
  total_moves += legal;
}

// One side's level of the count, with that side's make/unmake inlined.
template <int W>
void PerftT(Position& pos, int ply, int depth) {
  Move* const list = perft_lists[ply];
  Move* end = GenCaptures(pos, ply, W, list);
  end = GenQuietMoves(pos, ply, W, end);
  const bool traced = ply <= trace_depth;
  // Out of check, only some moves need the full test of the king after the move.
  const bool in_check = InCheck(pos, W) != 0;
  const Bitboard pinned = in_check ? 0 : PinnedMen(pos, W);
  const int ep_target = pos.ply_state[ply].ep_target_square;
  if (depth == 1 && !traced) {
    PerftLastLevel<W>(pos, ply, list, end, in_check, pinned, ep_target);
    return;
  }
  char san[32];
  for (Move* m = list; m < end; m++) {
    // The SAN belongs to the position before the move, so it is formed first.
    if (traced) std::snprintf(san, sizeof san, "%s", FormatMoveAt(pos, ply, *m, W));
    const bool test = in_check || MayExposeKing(*m, pinned, ep_target);
    move_making::DoMoveT<W>(pos, ply, *m);
    if (!test || !InCheck(pos, W)) {
      if (traced) std::printf("%*s%s\n", 2 * (ply - 1), "", san);
      total_moves++;
      if (depth > 1) PerftT<!W>(pos, ply + 1, depth - 1);
    }
    move_making::UndoMoveT<W>(pos, ply, *m);
  }
}

// The leaves of the tree below side's position at ply, depth plies deep. The
// last level is counted without making its moves: out of check a move needs the
// test of its king only when it moves the king, a pinned man or takes en passant,
// and a king's step out of check is legal when its square is not attacked (no
// slider's line can pass through the king's square to it).
template <int W>
uint64_t LeavesT(Position& pos, int ply, int depth) {
  Move* const list = perft_lists[ply];
  Move* end = GenCaptures(pos, ply, W, list);
  end = GenQuietMoves(pos, ply, W, end);
  const bool in_check = InCheck(pos, W) != 0;
  const Bitboard pinned = in_check ? 0 : PinnedMen(pos, W);
  const int ep_target = pos.ply_state[ply].ep_target_square;
  uint64_t leaves = 0;
  for (Move* m = list; m < end; m++) {
    const Move move = *m;
    const bool test = in_check || MayExposeKing(move, pinned, ep_target);
    if (depth == 1 && !test) {
      leaves++;
      continue;
    }
    if (depth == 1 && !in_check && Piece(move) == KING) {
      leaves += !IsSquareAttacked(pos, To(move), !W);
      continue;
    }
    move_making::DoMoveT<W>(pos, ply, move);
    if (!test || !InCheck(pos, W)) leaves += depth == 1 ? 1 : LeavesT<!W>(pos, ply + 1, depth - 1);
    move_making::UndoMoveT<W>(pos, ply, move);
  }
  return leaves;
}

}  // namespace

uint64_t PerftLeaves(Position& pos, int ply, int depth, Side side) {
  if (depth <= 0) return 1;
  return side ? LeavesT<1>(pos, ply, depth) : LeavesT<0>(pos, ply, depth);
}

void Perft(Position& pos, int ply, int depth, Side side) {
  if (side) PerftT<1>(pos, ply, depth);
  else PerftT<0>(pos, ply, depth);
}

void PerftCommand(int depth) {
  if (depth < 1 || depth > MAX_PERFT_DEPTH) {
    std::printf("perft depth must be between 1 and %d.\n", MAX_PERFT_DEPTH);
    return;
  }
  ply_state[1] = ply_state[0];
  total_moves = 0;
  Perft(BoardState, 1, depth, side_to_move);
  std::printf("total moves=%llu\n", static_cast<unsigned long long>(total_moves));
}

void PerfCommand() {
  constexpr int kRepeats = 100000;
  Move* const list = perft_lists[0];
  Move* end = list;
  int64_t start = WaitForTick();
  for (int i = 0; i < kRepeats; i++) {
    end = GenCaptures(BoardState, 0, side_to_move, list);
    end = GenQuietMoves(BoardState, 0, side_to_move, end);
  }
  const uint64_t moves = static_cast<uint64_t>(kRepeats) * static_cast<uint64_t>(end - list);
  PrintRates("generated", moves, TickMilliseconds() - start);

  start = WaitForTick();
  for (int i = 0; i < kRepeats; i++) {
    end = GenCaptures(BoardState, 0, side_to_move, list);
    end = GenQuietMoves(BoardState, 0, side_to_move, end);
    for (Move* m = list; m < end; m++) {
      DoMove(BoardState, 0, *m, side_to_move);
      UndoMove(BoardState, 0, *m, side_to_move);
    }
  }
  PrintRates("generated/made/unmade", moves, TickMilliseconds() - start);
}
