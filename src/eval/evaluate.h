// The static evaluation and its state.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/types.h"
#include "eval/eval_state.h"

// Set by the search it serves at the start of each search.
extern Side root_side;  // the side the search is for (side to move at its root)

// Static value of pos for the side to move (side = 1 White), in 1/1000 pawn, by
// the evaluator es. ply is the search ply (castling bytes are read there); alpha
// and beta only serve the lazy exits, which return alpha or beta themselves.
int EvaluatePosition(const Position& pos, EvalState& es, int ply, Side side, int alpha, int beta);
// The outside passed pawn term (White's view) for the cached structure and all_pawns.
int OutsidePasserScore(const BoardStateRecord& b, const EvalState& es);
// The trade term: the side ahead in material gains as pieces come off.
int TradeScore(const BoardStateRecord& b);
// The piece terms (White's view), in the order the evaluation adds them. The rook
// terms read the cached structure, the queen terms the king danger counts.
int TrappedBishopScore(const BoardStateRecord& b);
int KnightScore(const BoardStateRecord& b);
int BishopScore(const BoardStateRecord& b);  // with the bishop pair
int RookScore(const BoardStateRecord& b, const EvalState& es);
int QueenScore(const BoardStateRecord& b, const EvalState& es);

// Passed pawns (White's view): advance, king support, blockade, connected passers.
int EvaluatePassers(const BoardStateRecord& b, const EvalState& es);
// Races and king-and-pawn endings when a side has no pieces (White's view).
int EvaluatePawnRace(const BoardStateRecord& b, const EvalState& es, Side side);

// King danger counts of both kings (needs the cached structure for the shelters).
void KingSafety(const BoardStateRecord& b, const EvalState& es, int* danger_w, int* danger_b);
// Centralisation, back-rank and shut-in-rook terms of both kings (White's view).
int KingPlacement(const BoardStateRecord& b);
// Blocked centre and castling status, used in the opening (White's view).
int DevelopmentScore(const Position& pos, const EvalState& es, int ply);
// 1 drawn, -1 White cannot win, -2 Black cannot win, 0 otherwise; for thin material.
int DrawnMaterialTest(const BoardStateRecord& b);
// Positions without pawns: drives the lone king to the edge or the right corner.
int EvaluatePawnless(const BoardStateRecord& b);
