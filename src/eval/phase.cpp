#include "eval/phase.h"

int phase_opening = 1;
int phase_middle = 0;
int phase_end = 0;
