/*
 * Keeps each list as a packed array whose first count entries are in use, in order of insertion.
 * Adding and removing both rely on the same linear, case-sensitive search.
 */
#include "driver/player_lists.h"

#include <cstring>

// Built-in contents: invented server handles for the titled players, and the
// names of some well-known chess programs for the computer list.
PlayerList gm_list = {{"bishoppair", "zugzwangking", "endgameguru", "queensacrifice", "deepcalc", "fianchetto",
                       "openfilerook", "minoritypush"},
                      8};
// The trailing number must match the names by hand: a larger one exposes empty entries, a smaller
// one hides the last names.
PlayerList im_list = {{"knightfork", "pawnstorm", "rookendings", "isolani", "outpostknight", "backrankmate"},
                      6};
PlayerList computer_list = {{"stockfish", "komodo", "ethereal", "leelachess", "berserk", "koivisto", "igel",
                             "rubichess", "weiss", "gnuchess", "fairymax", "sjeng"},
                            12};
PlayerList auto_kibitz_list = {{"marlixfan", "kibitzbot", "commentator"}, 3};

int FindPlayer(const PlayerList& list, const char* name) {
  for (int i = 0; i < list.count; i++) {
    if (std::strcmp(list.names[i], name) == 0) return i;
  }
  return -1;
}

int AddPlayer(PlayerList* list, const char* name) {
  if (std::strlen(name) >= LIST_NAME_SIZE) return PLAYER_NAME_TOO_LONG;
  // Checked before the capacity, so a name already in a full list reports PLAYER_PRESENT.
  if (FindPlayer(*list, name) >= 0) return PLAYER_PRESENT;
  if (list->count >= MAX_LIST_NAMES) return PLAYER_LIST_FULL;
  std::strcpy(list->names[list->count++], name);
  return PLAYER_ADDED;
}

int RemovePlayer(PlayerList* list, const char* name) {
  const int index = FindPlayer(*list, name);
  if (index < 0) return 0;
  // Removing index 1 of 4 copies 2 to 1, then 3 to 2; the stale last slot drops out with count.
  for (int i = index; i + 1 < list->count; i++) std::strcpy(list->names[i], list->names[i + 1]);
  list->count--;
  return 1;
}
