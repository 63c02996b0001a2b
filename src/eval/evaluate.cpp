#include "eval/evaluate.h"

int max_king_swing = 1000;
int max_piece_swing = 1000;
