// Games in PGN: the program's tag settings read from and written to a game file.
// The text reader itself is the board's (board/pgn_reader.h).
#pragma once

#include <cstdio>

#include "board/pgn_reader.h"

// Sets the tag named by a tag line ("[White \"Kim\"]") to its quoted value when
// the name is one of Event, Site, Round, Date, WhiteElo, White, BlackElo, Black
// or Result (matched whole); other tags are ignored.
void SetTagFromLine(const char* line);
// Gives every tag that "read" fills the value the program started with, so that a
// new game keeps nothing of the one read before.
void ResetPgnTags();
// Writes the tags Event, Site, Date, Round, White, WhiteElo, Black, BlackElo and
// Result from the PGN tag settings, with the given date and result; quotes and
// backslashes in a value are escaped with a backslash, as SetTagFromLine reads them.
void WritePgnTags(FILE* out, const char* date, const char* result);
