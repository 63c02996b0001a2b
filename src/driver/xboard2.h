// The xboard dialogue of protocol version 2, for a front end that said
// "protover 2" (or higher): the feature list, "usermove" and "move", "ping" and
// "pong", the protocol's error and result forms and its thinking lines. A front
// end that never says protover keeps the protocol-1 dialogue unchanged.
#pragma once

// "protover" in any mode: protocol 2 starts for a version of 2 or more, with its
// own reporter and its own side of the game dialogue.
int CommandProtover();
