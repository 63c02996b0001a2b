// The player lists that adapt the program to a known opponent: grandmasters,
// international masters, computers and the opponents the program kibitzes to.
// They start from short built-in lists; edits last until the program ends.
#pragma once

constexpr int MAX_LIST_NAMES = 100;  // names a list can hold
constexpr int LIST_NAME_SIZE = 20;   // bytes per name, so at most 19 characters

struct PlayerList {
  char names[MAX_LIST_NAMES][LIST_NAME_SIZE];  // lower-case names
  int count;
};

// The four lists; "name" consults them in the order auto-kibitz, computer, GM, IM.
extern PlayerList gm_list;
extern PlayerList im_list;
extern PlayerList computer_list;
extern PlayerList auto_kibitz_list;

// Index of name in list, or -1.
int FindPlayer(const PlayerList& list, const char* name);
// Results of AddPlayer.
constexpr int PLAYER_ADDED = 1;
constexpr int PLAYER_PRESENT = 0;
constexpr int PLAYER_LIST_FULL = -1;
constexpr int PLAYER_NAME_TOO_LONG = -2;
// Appends name unless it is present, the list is full or the name too long.
int AddPlayer(PlayerList* list, const char* name);
// Removes name, moving the later names down. Returns 1 when it was present.
int RemovePlayer(PlayerList* list, const char* name);
