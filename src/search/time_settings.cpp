#include "search/limits.h"

int operator_time = 0;
double time_usage = 0.0;
double sudden_death_factor = 6.0;
double sudden_death_increment_factor = 6.0;
