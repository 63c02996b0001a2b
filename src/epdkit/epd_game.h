// Game records of the toolkit: the seven roster tags, a result and the moves
// from a starting position, written out as PGN.
#pragma once

#include <string>
#include <vector>

#include "epdkit/epd_moves.h"

enum EPDResult : int { EPD_RESULT_WHITE_WINS, EPD_RESULT_BLACK_WINS, EPD_RESULT_DRAWN, EPD_RESULT_UNDECIDED };

constexpr int EPD_ROSTER_TAGS = 7;
// The PGN Seven Tag Roster, in its order.
constexpr const char* kEPDRosterNames[EPD_ROSTER_TAGS] = {"Event", "Site",  "Date",  "Round",
                                                          "White", "Black", "Result"};

struct EPDGame {
  std::string tags[EPD_ROSTER_TAGS];  // values, initially empty
  EPDResult result;
  EPDPosition start;  // the position before the first move
  std::vector<EPDMove> moves;
};

// A new game from the standard initial position, tags empty, result undecided.
// The toolkit keeps track of it until EPDGameRelease or EPDTerm.
EPDGame* EPDGameCreate();
void EPDGameRelease(EPDGame* game);
// The roster index of a tag name (exact), or -1.
int EPDRosterIndex(const char* name);
void EPDGameSetTag(EPDGame& game, int index, const std::string& value);
void EPDGameAppend(EPDGame& game, const EPDMove& move);

// PGN text: the tag pairs "[Name \"value\"]" (a start other than the standard
// position adds SetUp and FEN), an empty line, the movetext with its move
// numbers and the result marker wrapped at 79 columns, and an empty line.
std::string EPDGameToPgn(const EPDGame& game);

// Releases every game still allocated.
void EPDReleaseAllGames();
