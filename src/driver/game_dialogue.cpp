/*
 * Holds a replaceable pointer to the active dialogue; null brings back the console's.
 */
#include "driver/game_dialogue.h"

namespace {

GameDialogue console_dialogue;
GameDialogue* installed = &console_dialogue;

}  // namespace

GameDialogue& Dialogue() { return *installed; }

void InstallDialogue(GameDialogue* dialogue) { installed = dialogue ? dialogue : &console_dialogue; }
