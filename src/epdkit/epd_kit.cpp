/*
 * Starts and ends the toolkit; requesting one class name triggers the table's construction.
 */
#include "epdkit/epd_kit.h"

#include "epdkit/epd_game.h"
#include "epdkit/epd_tbclass.h"

void EPDInit() { EPDClassName(0); }

void EPDTerm() { EPDReleaseAllGames(); }
