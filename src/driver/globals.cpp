#include "driver/globals.h"

int moves_since_book = 0;
int position_just_set = 1;
int auto232_enabled = 0;
