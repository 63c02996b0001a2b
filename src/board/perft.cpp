#include "board/perft.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/game.h"
#include "board/make_move.h"
#include "board/make_move_inline.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "board/side_access.h"
#include "board/tables.h"
#include "platform/clock.h"
#include "platform/output.h"

uint64_t total_moves = 0;

namespace {

// One list per ply, because a parent is still walking its own while the children generate theirs.
Move perft_lists[PLY_ARRAY_SIZE][MAX_MOVES_PER_POSITION];

// Starts a measurement on a fresh tick, so no part of an already running one is counted.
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
  // Moves per millisecond times 1000: 4,000,000 moves in 500 ms give 8,000,000 per second.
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

// Moves onto targets, a promotion counting four.
template <int W>
inline uint64_t PawnTargets(Bitboard targets) {
  const Bitboard promoting = targets & rank_squares[SideOf<W>::last_rank];
  return static_cast<uint64_t>(CountSquares(targets) + 3 * CountSquares(promoting));
}

// The legal moves of side W out of check, counted from the attack sets without
// making them. A man that is not pinned goes to any of its pseudo-legal targets;
// a pinned one stays on its king's line; the king steps to a square no enemy
// attacks (no slider's line passes through the king's square, so the attacks of
// the position before the step hold). Castling is the generator's own test and
// the rare en-passant capture is made and tested.
template <int W>
uint64_t CountLegalOutOfCheckT(Position& pos, int ply) {
  using S = SideOf<W>;
  const BoardStateRecord& b = pos;
  const Bitboard own = S::Occupancy(b);
  const Bitboard enemy = SideOccupied(b, !W);
  const Bitboard empty = ~Occupied(b);
  const int king = S::King(b);
  const Bitboard pinned = PinnedMen(b, W);
  uint64_t count = 0;

  auto on_king_line = [king](int from, Bitboard targets) {
    Bitboard kept = 0;
    const int direction = line_direction[king][from];
    for (; targets; targets &= targets - 1) {
      const int to = HighestSquare(targets);
      if (line_direction[king][to] == direction) kept |= square_bit[to];
    }
    return kept;
  };
  for (Bitboard men = S::Knights(b) & ~pinned; men; men &= men - 1)
    count += CountSquares(knight_targets[HighestSquare(men)] & ~own);
  for (Bitboard men = (S::Bishops(b) | S::Rooks(b) | S::Queens(b)); men; men &= men - 1) {
    const int from = HighestSquare(men);
    const int type = b.board[from] < 0 ? -b.board[from] : b.board[from];
    Bitboard targets = (type == BISHOP ? BishopAttacks(b, from)
                        : type == ROOK ? RookAttacks(b, from)
                                       : QueenAttacks(b, from)) &
                       ~own;
    if (pinned & square_bit[from]) targets = on_king_line(from, targets);
    count += CountSquares(targets);
  }

  // Pawns that are not pinned, by whole sets; the pinned ones one by one.
  const Bitboard free_pawns = S::Pawns(b) & ~pinned;
  const Bitboard single = S::Forward(free_pawns) & empty;
  count += PawnTargets<W>(single) + CountSquares(S::Forward(single & rank_squares[S::third_rank]) & empty);
  count += PawnTargets<W>(S::CaptureTowardA(free_pawns & not_file_a) & enemy) +
           PawnTargets<W>(S::CaptureTowardH(free_pawns & not_file_h) & enemy);
  for (Bitboard men = S::Pawns(b) & pinned; men; men &= men - 1) {
    const int from = HighestSquare(men);
    const Bitboard pawn = square_bit[from];
    const Bitboard step = S::Forward(pawn) & empty;
    const Bitboard targets = step | (S::Forward(step & rank_squares[S::third_rank]) & empty) |
                             (S::CaptureTowardA(pawn & not_file_a) & enemy) |
                             (S::CaptureTowardH(pawn & not_file_h) & enemy);
    count += PawnTargets<W>(on_king_line(from, targets));
  }
  const int ep_target = pos.ply_state[ply].ep_target_square;
  if (ep_target) {
    const Bitboard target = square_bit[ep_target];
    const Move captures[2] = {S::CaptureTowardA(S::Pawns(b) & not_file_a) & target
                                  ? MakeMove(ep_target - S::toward_a_step, ep_target, PAWN, PAWN)
                                  : 0,
                              S::CaptureTowardH(S::Pawns(b) & not_file_h) & target
                                  ? MakeMove(ep_target - S::toward_h_step, ep_target, PAWN, PAWN)
                                  : 0};
    for (const Move move : captures) {
      if (!move) continue;
      move_making::DoMoveT<W>(pos, ply, move);
      count += !InCheck(pos, W);
      move_making::UndoMoveT<W>(pos, ply, move);
    }
  }

  for (Bitboard steps = king_targets[king] & ~own; steps; steps &= steps - 1)
    count += !IsSquareAttacked(b, HighestSquare(steps), !W);
  if (S::CastleByte(pos, ply) > 0) {
    count += IsMoveValid(pos, ply, W, W ? WHITE_SHORT_CASTLE : BLACK_SHORT_CASTLE);
    count += IsMoveValid(pos, ply, W, W ? WHITE_LONG_CASTLE : BLACK_LONG_CASTLE);
  }
  return count;
}

// The leaves of the tree below side's position at ply, depth plies deep. Out of
// check the last level is counted without making its moves; in check its moves
// are made and tested.
template <int W>
uint64_t LeavesT(Position& pos, int ply, int depth) {
  const bool in_check = InCheck(pos, W) != 0;
  if (depth == 1 && !in_check) return CountLegalOutOfCheckT<W>(pos, ply);
  Move* const list = perft_lists[ply];
  Move* end = GenCaptures(pos, ply, W, list);
  end = GenQuietMoves(pos, ply, W, end);
  const Bitboard pinned = in_check ? 0 : PinnedMen(pos, W);
  const int ep_target = pos.ply_state[ply].ep_target_square;
  uint64_t leaves = 0;
  for (Move* m = list; m < end; m++) {
    const Move move = *m;
    const bool test = in_check || MayExposeKing(move, pinned, ep_target);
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
