// Game and interface state owned by the driver.
#pragma once

extern int moves_since_book;   // program moves since the last book move
extern int position_just_set;  // a position was just loaded; no pondering before the next search
extern int auto232_enabled;    // autoplayer mode: every promotion is taken as a queen
