// Game-phase flags, kept per game and set before each search.
#pragma once

extern int phase_opening;  // 1 while the game is in its opening
extern int phase_middle;   // 1 in the middle game; neither flag means the ending
extern int phase_end;      // 1 in the ending
