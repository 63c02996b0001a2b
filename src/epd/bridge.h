// Between the program's position and game and the toolkit's.
#pragma once

#include "epdkit/epd_game.h"
#include "epdkit/epd_position.h"

// The toolkit's current position, which the glue commands work on.
extern EPDPosition glue_position;
// The glue's game record: the seven roster tags the user sets, and the result.
extern EPDGame* glue_game;

// The program's position at ply, with side (1 White, 0 Black) to move, becomes
// the toolkit's current position.
void CopyPositionToKit(int ply, int side);
// The toolkit's current position becomes the program's position at the root,
// and what belonged to the old position is forgotten.
void CopyPositionFromKit();
// Why the toolkit's current position cannot be played by the program (the
// rule set-ups follow, and no pawn on the first or last rank), or nullptr.
const char* KitPositionProblem();
// PGN text of the game in the game record, replayed from the standard initial
// position with glue_game's tags; nullptr when a recorded move does not replay.
// The caller frees the text with delete[].
char* GameRecordToPgn();
