// "marlix datagen": self-play games of the modern style that write training
// positions (the position, the search score for the side to move, the game's
// result) as training records (driver/training_record.h).
#pragma once

// Runs data generation with the words after "datagen" on the command line:
//   out=DIR        folder of the output files (made when missing; required)
//   games=N        games to have in the folder in all (required)
//   procs=P        worker processes, each with its own file DIR/games-W.bin (1)
//   nodes=N        nodes searched per move (5000)
//   seed=S         seed of every random choice (1)
//   openings=FILE  lines of coordinate moves to start from, one a line (none:
//                  the standard position)
//   random=K       random plies played after the opening line (4)
//   progress=S     seconds between progress lines (10)
// A folder that already holds games is continued: each file keeps its whole
// games and goes on with the next one. Returns the exit status.
int RunDatagen(int argc, char** argv);
