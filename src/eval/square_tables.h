// Piece-square and other constant tables of the evaluation, in 1/1000 pawn.
// Written with the first rank in the first row, files a to h left to right.
// Each Black table is the White table mirrored top to bottom (square s XOR 56),
// except that the black knight keeps -100 on c2 where the white knight has -10 on c7.
#pragma once

#include <array>
#include <cstdint>

using SquareTable = std::array<int, 64>;

constexpr SquareTable MirrorTable(const SquareTable& white) {
  SquareTable black{};
  for (int s = 0; s < 64; s++) black[s] = white[s ^ 56];
  return black;
}

// Bonus for a piece near the enemy king, by distance 0..7.
constexpr int tropism[8] = {16, 16, 16, 12, 6, 4, 2, 0};

// Outside passed pawn bonus by the defender's piece count; 50 from 20 on. It is
// read through PieceCountIndex, so every byte value has an entry.
constexpr std::array<int, 256> MakeOutsidePasserValue() {
  constexpr int first[20] = {1000, 1000, 600, 600, 500, 400, 400, 400, 300, 300,
                             300,  300,  200, 200, 200, 200, 100, 100, 100, 100};
  std::array<int, 256> table{};
  for (int i = 0; i < 256; i++) table[i] = i < 20 ? first[i] : 50;
  return table;
}
constexpr std::array<int, 256> outside_passer_value = MakeOutsidePasserValue();

// A piece count as a table index. The counts are signed bytes: a position text
// with more than 127 units of one colour wraps them negative, and such a count
// must index as a large one, never below a table.
constexpr int PieceCountIndex(int8_t count) { return static_cast<uint8_t>(count); }

// clang-format off
constexpr SquareTable knight_square_w = {
    -300, -100, -100, -100, -100, -100, -100, -300,
    -100,  -50,    0,    0,    0,    0,  -50, -100,
    -100,    0,   50,   50,   50,   50,    0, -100,
    -100,    0,   50,   80,   80,   50,    0, -100,
    -100,    0,   80,   80,   80,   80,    0, -100,
    -100,    0,   80,   80,   80,   80,    0, -100,
    -200, -100,  -10, -100, -100, -100, -100, -200,
    -500, -200, -200, -200, -200, -200, -200, -500,
};
constexpr SquareTable MakeKnightSquareB() {
  SquareTable black = MirrorTable(knight_square_w);
  black[10] = -100;  // c2: the c7 value is White's alone
  return black;
}
constexpr SquareTable knight_square_b = MakeKnightSquareB();

constexpr SquareTable bishop_square_w = {
    -200, -100, -100, -100, -100, -100, -100, -200,
    -100,    0,    0,    0,    0,    0,    0, -100,
     -25,    0,   40,   40,   40,   40,    0,  -25,
     -25,    0,   40,   80,   80,   40,    0,  -25,
       0,    0,   40,   80,   80,   40,    0,    0,
       0,    0,   40,   40,   40,   40,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
       0,    0,    0,    0,    0,    0,    0,    0,
};
constexpr SquareTable bishop_square_b = MirrorTable(bishop_square_w);

constexpr SquareTable rook_square_w = {
       0,   20,   40,   60,   60,   40,   20,    0,
    -100, -100,   40,   60,   60,   40, -100, -100,
    -100, -100,   40,   60,   60,   40, -100, -100,
    -100, -100,   40,   60,   60,   40, -100, -100,
    -100, -100,   40,   60,   60,   40, -100, -100,
    -100, -100,   40,   60,   60,   40, -100, -100,
       0,   20,   40,   60,   60,   40,   20,    0,
       0,   20,   40,   60,   60,   40,   20,    0,
};
constexpr SquareTable rook_square_b = MirrorTable(rook_square_w);

constexpr SquareTable queen_square_w = {
    -150,  -50,  -30,  -30,  -30,  -30,  -30, -100,
    -150, -100,    0,    0,    0,    0,    0, -100,
    -150, -110,   30,   30,   30,   30,    0, -100,
    -160, -120,   30,   60,   60,   30,    0, -100,
    -170, -130,   30,   60,   60,   30,    0, -100,
    -180, -140,   30,   30,   30,   30,    0, -100,
    -190, -150,    0,    0,    0,    0,    0, -100,
    -200, -160,  -30,  -30,  -30,  -30,  -30, -100,
};
constexpr SquareTable queen_square_b = MirrorTable(queen_square_w);

// Knight outpost weights (a knight there safe from pawns earns 50 per unit).
constexpr SquareTable outpost_w = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 1, 1, 0, 0, 0,
    0, 0, 2, 3, 3, 2, 0, 0,
    0, 1, 2, 3, 3, 2, 1, 0,
    0, 0, 0, 1, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};
constexpr SquareTable outpost_b = MirrorTable(outpost_w);

// Base danger of a king on each square; larger is worse.
constexpr SquareTable king_shelter_base_w = {
    4, 1, 3, 6, 6, 3, 0, 4,
    5, 2, 5, 7, 7, 5, 1, 3,
    6, 4, 6, 7, 7, 6, 4, 6,
    8, 5, 6, 8, 8, 6, 5, 8,
    8, 5, 6, 8, 8, 6, 5, 8,
    8, 5, 6, 8, 8, 6, 5, 8,
    8, 5, 6, 8, 8, 6, 5, 8,
    8, 5, 6, 8, 8, 6, 5, 8,
};
constexpr SquareTable king_shelter_base_b = MirrorTable(king_shelter_base_w);

// King placement once the opponent's material is thin.
constexpr SquareTable king_end_square_w = {
    -300, -200, -100, -100, -100, -100, -200, -300,
    -300, -200,  -50,  -50,  -50,  -50, -200, -300,
    -300, -200,    0,  100,  100,    0, -200, -300,
    -300, -200,  100,  200,  200,  100, -200, -300,
    -300, -200,  300,  300,  300,  300, -200, -300,
    -300, -200,  400,  400,  400,  400, -200, -300,
    -300, -200,  150,  150,  150,  150, -200, -300,
    -300, -300, -100, -100, -100, -100, -300, -300,
};
constexpr SquareTable king_end_square_b = MirrorTable(king_end_square_w);

// Drives a lone king to the edge: the same for both colours.
constexpr SquareTable mate_drive = {
    2800, 2600, 2400, 2200, 2200, 2400, 2600, 2800,
    2600, 1600, 1400, 1200, 1200, 1400, 1600, 2600,
    2400, 1400,  400,  200,  200,  400, 1400, 2400,
    2200, 1200,  200,    0,    0,  200, 1200, 2200,
    2200, 1200,  200,    0,    0,  200, 1200, 2200,
    2400, 1400,  400,  200,  200,  400, 1400, 2400,
    2600, 1600, 1400, 1200, 1200, 1400, 1600, 2600,
    2800, 2600, 2400, 2200, 2200, 2400, 2600, 2800,
};

// Bishop and knight: the lone king belongs in a corner of the bishop's colour.
constexpr SquareTable kbn_dark = {
     2000,  1500,  1000,   500,  -500, -1000, -1500, -2000,
     1500,  1500,  1000,   500,  -500, -1000, -1500, -1500,
     1000,  1000,  1000,   500,  -500, -1000, -1000, -1000,
      500,   500,   500,   500,  -500,  -500,  -500,  -500,
     -500,  -500,  -500,  -500,   500,   500,   500,   500,
    -1000, -1000, -1000,  -500,   500,  1000,  1000,  1000,
    -1500, -1500, -1000,  -500,   500,  1000,  1500,  1500,
    -2000, -1500, -1000,  -500,   500,  1000,  1500,  2000,
};
// clang-format on
constexpr SquareTable NegateTable(const SquareTable& table) {
  SquareTable result{};
  for (int s = 0; s < 64; s++) result[s] = -table[s];
  return result;
}
constexpr SquareTable kbn_light = NegateTable(kbn_dark);

// Pawn tables by the pawn's rank counted from its own side.
constexpr int passed_base[8] = {0, 80, 120, 200, 320, 480, 800, 0};
constexpr int passed_connected[8] = {0, 10, 25, 50, 100, 200, 400, 0};
constexpr int isolated_penalty[9] = {0, 100, 300, 500, 800, 1000, 1200, 1400, 1600};
// Locked pawn pairs; any count above 8 is charged as 8.
constexpr int rams_penalty[9] = {0, 0, 350, 525, 875, 1225, 2275, 2625, 3150};
constexpr int passer_advance_scale[20] = {100, 100, 90, 90, 80, 80, 70, 70, 60, 60,
                                          50,  50,  40, 40, 30, 30, 20, 20, 10, 10};
constexpr int passer_king_support[8] = {0, 0, 0, 0, 200, 600, 1200, 0};
