// The "polyglot" command: naming a Polyglot opening book, choosing how it picks
// its move, and listing its entries for the position on the board.
#include <string>

#include "board/game.h"
#include "board/position.h"
#include "book/polyglot_book.h"
#include "book/polyglot_probe.h"
#include "driver/commands.h"
#include "driver/front_end_output.h"
#include "driver/interpreter.h"
#include "platform/output.h"

namespace {

void PrintPolyglotState() {
  if (!PolyglotBookOpen()) {
    LogPrint(0, "no polyglot book is open.\n");
    return;
  }
  LogPrint(0, "polyglot book [%s]: %llu entries, %s.\n", polyglot_book.path.c_str(),
           static_cast<unsigned long long>(polyglot_book.entries),
           polyglot_best_move ? "plays its heaviest move" : "draws its move by weight");
}

}  // namespace

int CommandPolyglot(const char*) {
  const std::string argument = LineArgument();
  if (argument.empty()) {
    PrintPolyglotState();
  } else if (argument == "off") {
    if (PolyglotBookOpen()) LogPrint(0, "polyglot book [%s] closed.\n", polyglot_book.path.c_str());
    ClosePolyglotBook();
  } else if (argument == "show") {
    ListPolyglotEntries(side_to_move);
  } else if (argument == "best") {
    polyglot_best_move = true;
    PrintPolyglotState();
  } else if (argument == "random") {
    polyglot_best_move = false;
    PrintPolyglotState();
  } else {
    std::string problem;
    if (OpenPolyglotBook(argument, &problem)) {
      PrintPolyglotState();
    } else {
      LogPrint(0, "polyglot book refused: %s.\n", problem.c_str());
      // Protocol 2 shows the console's messages nowhere: the front end tells the user.
      if (xboard_protocol >= 2 && ProtocolOwnsOutput())
        ProtocolLine("tellusererror polyglot book refused: %s", problem.c_str());
      if (PolyglotBookOpen()) LogPrint(0, "polyglot book [%s] stays in use.\n", polyglot_book.path.c_str());
    }
  }
  return COMMAND_DONE;
}
