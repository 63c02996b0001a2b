// What the game loop, the command dispatcher and the input read during a search
// leave to the front end that drives the game. The console's own modes (and
// xboard protocol 1 and a chess server's interface program, which read the
// console's text) keep the defaults; xboard protocol 2 and UCI install their own,
// so that the shared code calls down to the protocol files and never asks which
// protocol is active.
#pragma once

#include <cstddef>

#include "board/types.h"
#include "driver/interpreter.h"
#include "search/limits.h"

class GameDialogue {
 public:
  virtual ~GameDialogue() = default;

  // Words of the front end's own, offered before the command table; NOT_A_COMMAND
  // for every other word.
  virtual int Command(const char*) { return NOT_A_COMMAND; }

  // The game loop. A front end that names its moves by a word before them: true
  // when token is that word. Then the move itself into token; false when the input ended.
  virtual bool IsMoveWord(const char*) const { return false; }
  virtual bool ReadNamedMove(char*, size_t) { return false; }
  // A token that is neither a command nor a legal move; with drop_line the rest
  // of its line goes with it. False leaves it unanswered, as the console does.
  virtual bool NoMove(const char*, bool /*named*/, bool /*drop_line*/) { return false; }
  // The program's move in the front end's form; false leaves the console's announcement.
  virtual bool AnnounceMove(Move) { return false; }
  // Around the program's own search (not its pondering).
  virtual void OwnSearchStarts() {}
  virtual void OwnSearchEnds() {}
  // After a move at the root: claims the result when the game has ended; true when it has.
  virtual bool ClaimResult() { return false; }
  // After the program's turn (its move, a result, or no move at all).
  virtual void TurnEnds() {}
  // The program offers a draw or resigns: text is the protocol's form ("offer
  // draw", "resign"); false leaves the console's announcement.
  virtual bool Announce(const char* /*text*/) { return false; }
  // Whether the end of the input ends the program (a front end that is gone).
  virtual bool EndsWithItsInput() const { return false; }

  // A search runs. The front end reads the input itself: true when it did.
  virtual bool ReadSearchInput() { return false; }
  // In a line of xboard input: drops the move word before a move; true when there was one.
  virtual bool StripMoveWord(char*) { return false; }
  // The status request "."; false leaves the console's status line.
  virtual bool Status() { return false; }
  // A command the search cannot take now; false leaves the console's refusal.
  virtual bool Refused(const char*) { return false; }
  // A command line that, arriving during the program's own search, stops it
  // without a move and then runs: true when line is one.
  virtual bool StopsOwnSearch(const char* /*line*/) { return false; }
  // Whether the program's move of the search that just ended is withdrawn: no
  // move is played. TurnEnds clears it.
  virtual bool MoveWithdrawn() const { return false; }
  // The limits of a search of the game, restricted further as the front end asks.
  virtual void RestrictSearch(SearchLimits&) {}
};

// The dialogue in use: the console's until a front end installs its own.
GameDialogue& Dialogue();
void InstallDialogue(GameDialogue* dialogue);
