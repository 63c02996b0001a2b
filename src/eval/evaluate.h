// The static evaluation and its state.
#pragma once

#include <cstdint>

#include "board/types.h"

// Evaluation state.
extern int max_king_swing;   // largest swing of the king and development terms met so far
extern int max_piece_swing;  // largest swing of the king-placement and piece terms met so far
extern Bitboard all_pawns;   // both sides' pawns in the position being evaluated
extern int king_danger_w;    // danger counts of both kings in the last full evaluation
extern int king_danger_b;
extern int opposite_bishops;  // the last evaluation found bishops of opposite colours alone

// Set by the search it serves at the start of each search.
extern Side root_side;        // the side the search is for (side to move at its root)
extern uint64_t nodes_evals;  // evaluations that went past the drawn-material test;
                              // the search zeroes it with its other counters

// Static value of the current position for the side to move (side = 1 White),
// in 1/1000 pawn. ply is the search ply (castling bytes are read there); alpha
// and beta only serve the lazy exits, which return alpha or beta themselves.
int EvaluatePosition(int ply, Side side, int alpha, int beta);
// The outside passed pawn term (White's view) for pawn_result and all_pawns.
int OutsidePasserScore();
// The trade term: the side ahead in material gains as pieces come off.
int TradeScore();
// The piece terms (White's view), in the order the evaluation adds them. The rook
// terms read pawn_result, the queen terms the king danger counts.
int TrappedBishopScore();
int KnightScore();
int BishopScore();  // with the bishop pair
int RookScore();
int QueenScore();

// Passed pawns (White's view): advance, king support, blockade, connected passers.
int EvaluatePassers();
// Races and king-and-pawn endings when a side has no pieces (White's view).
int EvaluatePawnRace(Side side);

// King danger counts of both kings (needs pawn_result for the shelters).
void KingSafety(int* danger_w, int* danger_b);
// Centralisation, back-rank and shut-in-rook terms of both kings (White's view).
int KingPlacement();
// Blocked centre and castling status, used in the opening (White's view).
int DevelopmentScore(int ply);
// 1 drawn, -1 White cannot win, -2 Black cannot win, 0 otherwise; for thin material.
int DrawnMaterialTest();
// Positions without pawns: drives the lone king to the edge or the right corner.
int EvaluatePawnless();
