#include "eval/phase.h"

#include "board/position.h"
#include "board/tables.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/search_services.h"
#include "platform/output.h"

int phase_opening = 1;
int phase_middle = 0;
int phase_end = 0;
int test_mode = 0;

namespace {

// What the previous SetupEvaluation saw; all start at 0, which no call matches.
int last_side = 0;
int last_phase_code = 0;
int last_opening = 0;
int last_middle = 0;
int last_end = 0;

// Pawn file weights per phase code (1 opening, 2 middle game, 3 ending).
constexpr int pawn_file_weight[4][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {-10, -10, 5, 10, 10, -10, -50, -50},
    {-10, -10, 5, 10, 10, -5, -10, -15},
    {10, 10, 10, 10, 10, 10, 10, 10},
};

int PhaseCode() { return phase_opening ? 1 : phase_middle ? 2 : 3; }

// True when no minor piece of side stands on its home squares (b, c, f, g files).
int MinorsDeveloped(const BoardStateRecord& b, Side side) {
  const Bitboard minors = side ? (b.w_knight | b.w_bishop) : (b.b_knight | b.b_bishop);
  const int rank = side ? 0 : 7;
  const Bitboard homes = square_bit[MakeSquare(rank, 1)] | square_bit[MakeSquare(rank, 2)] |
                         square_bit[MakeSquare(rank, 5)] | square_bit[MakeSquare(rank, 6)];
  return (minors & homes) == 0;
}

int Advanced(int rank) { return rank > 1 ? rank - 1 : 0; }

void BuildPawnTables(const Position& root) {
  const int* w = pawn_file_weight[PhaseCode()];
  for (int r = 0; r < 8; r++)
    for (int f = 0; f < 8; f++) {
      pawn_square_w[8 * r + f] = w[f] * Advanced(r);
      pawn_square_b[8 * r + f] = w[f] * Advanced(7 - r);
    }
  // With every castling right gone and the kings on opposite wings, the pawns in
  // front of the enemy king are pushed hard.
  if (phase_end || root.ply_state[1].white_castle_rights != 0 || root.ply_state[1].black_castle_rights != 0)
    return;
  const int white_queen_side = File(root.white_king) <= 3;
  const int black_queen_side = File(root.black_king) <= 3;
  if (white_queen_side == black_queen_side) return;
  // White storms the wing the black king stands on, and Black the white king's.
  const int white_first = black_queen_side ? 0 : 5;
  const int black_first = white_queen_side ? 0 : 5;
  for (int r = 0; r < 8; r++)
    for (int f = 0; f < 3; f++) {
      pawn_square_w[8 * r + white_first + f] = 15 * Advanced(r);
      pawn_square_b[8 * r + black_first + f] = 15 * Advanced(7 - r);
    }
}

}  // namespace

void UpdateGamePhase(const Position& root, int move_number) {
  const int old_opening = phase_opening;
  const int old_middle = phase_middle;
  const int old_end = phase_end;
  if (phase_opening) {
    const int white_done =
        root_side == WHITE && root.ply_state[1].white_castle_rights <= 0 && MinorsDeveloped(root, 1);
    const int black_done =
        root_side == BLACK && root.ply_state[1].black_castle_rights <= 0 && MinorsDeveloped(root, 0);
    if (move_number >= 20 || white_done || black_done) {
      phase_opening = 0;
      phase_middle = 1;
      phase_end = 0;
    }
  }
  if (root.white_pieces < 14 && root.black_pieces < 14) {
    phase_opening = 0;
    phase_middle = 0;
    phase_end = 1;
  }
  if (phase_opening && !old_opening) LogPrint(6, "opening phase\n");
  else if (phase_middle && !old_middle) LogPrint(6, "middle-game phase\n");
  else if (phase_end != old_end) LogPrint(6, "end-game phase\n");
}

void SetupEvaluation(const Position& root, Side side, int move_number) {
  UpdateGamePhase(root, move_number);
  BuildPawnTables(root);
  const int code = PhaseCode();
  const int unchanged = side == last_side && code == last_phase_code && phase_opening == last_opening &&
                        phase_middle == last_middle && phase_end == last_end;
  if (!unchanged && !test_mode) {
    LogPrint(4, "              clearing transposition table\n");
    SoftClearHashTables();
    ForgetPawnResults();
    if (pawn_hash.entries) {
      LogPrint(4, "              clearing pawn hash tables\n");
      ClearPawnHashTable();
    }
  }
  last_side = side;
  last_phase_code = code;
  last_opening = phase_opening;
  last_middle = phase_middle;
  last_end = phase_end;
}
