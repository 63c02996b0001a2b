// The modern style's static value: the network's, with the draw rules of the
// shared evaluation for thin material (a drawn ending is a draw, and a side that
// cannot win is held to the draw value at best).
#pragma once

#include "board/position.h"
#include "board/types.h"
#include "eval/eval_state.h"
#include "eval/network_stack.h"

// The value of pos (at ply of the search path the stack follows) for side to move.
int NetworkEvaluation(const Position& pos, EvalState& es, nnue::AccumulatorStack& stack, int ply, Side side);
