// The "book" and "books" commands: building a book from PGN, the book's files on
// and off, and its selection settings.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "book/book_build.h"
#include "book/book_file.h"
#include "driver/commands.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "platform/output.h"
#include "platform/problem.h"

namespace {

// Each call replaces the whole named set, then takes its flags out of the other, so the two sets
// never share a flag: accepting a flag that was rejected before lifts the rejection.
void SetBookMask() {
  char which[ARGUMENT_SIZE];
  char characters[ARGUMENT_SIZE];
  NextArgument(which, sizeof which);
  if (!std::strcmp(which, "accept")) {
    NextArgument(characters, sizeof characters);
    book_accept_flags = BookFlagsFromText(characters);
    book_reject_flags &= ~book_accept_flags;
  } else if (!std::strcmp(which, "reject")) {
    NextArgument(characters, sizeof characters);
    book_reject_flags = BookFlagsFromText(characters);
    book_accept_flags &= ~book_reject_flags;
  } else {
    LogProblem("usage:  book mask accept|reject <chars>\n");
  }
}

void SetSelectMode() {
  // Indexed by book_select_mode, so the order of these lines must match the mode numbers: 0
  // announces the best line after search, 7 a random choice.
  static constexpr const char* kModes[] = {
      "play best book line after search.\n",
      "choose from moves with best winning percentage\n",
      "choose from moves that are played most frequently.\n",
      "choose from moves that have the best learned result.\n",
      "choose from all moves, favoring those with better learned results.\n",
      "use both learned results and frequency of play together.\n",
      "choose from moves that produce the best static evaluation.\n",
      "choose from book moves completely randomly.\n",
  };
  book_select_mode = NumberArgument();
  if (book_select_mode >= 0 && book_select_mode <= 7) LogPrint(0, "%s", kModes[book_select_mode]);
  else LogPrint(0, "valid options are 0-6.\n");
}

// "create [file [maxply]]": without a file the games are typed (or read from the
// command stream).
void CreateBook(bool small_book) {
  // Both buffers start empty because limit is tested below even when no file was named and nothing
  // was read into it.
  char input[ARGUMENT_SIZE] = "";
  char limit[ARGUMENT_SIZE] = "";
  const bool named = OptionalArgument(input, sizeof input) && input[0];
  // A depth limit is looked for only after a file name; games from the command stream get
  // BOOK_DEFAULT_MAXPLY.
  if (named) OptionalArgument(limit, sizeof limit);
  const int maxply = limit[0] ? ClampedNumber(limit) : BOOK_DEFAULT_MAXPLY;
  const char* target = small_book ? "books.bin" : "book.bin";
  // The slot and the target name follow the same flag and must stay paired.
  BookFile& slot = small_book ? books_file : book_file;
  if (named) {
    BuildBookFromFile(slot, target, input, maxply);
  } else {
    // True only when commands come from standard input and that is a terminal; piped input or a
    // command file gives false.
    const bool console = command_source == stdin && isatty(STDIN_FILENO);
    BuildBook(slot, target, command_source, maxply, console);
  }
}

}  // namespace

// Both words share this handler, but the difference matters only to "create"; the other actions do
// the same for either.
int CommandBook(const char* word) {
  const bool small_book = !std::strcmp(word, "books");
  char action[ARGUMENT_SIZE];
  NextArgument(action, sizeof action);
  if (!std::strcmp(action, "create")) {
    CreateBook(small_book);
  } else if (!std::strcmp(action, "off")) {
    CloseBookFiles();
    LogPrint(0, "book file disabled.\n");
  } else if (!std::strcmp(action, "on")) {
    // A main book that is already open is not opened again, and a failed opening prints no
    // confirmation.
    if (book_file.file || OpenBookFiles(book_directory)) LogPrint(0, "book file enabled.\n");
  } else if (!std::strcmp(action, "mask")) {
    SetBookMask();
  } else if (!std::strcmp(action, "random")) {
    SetSelectMode();
  } else if (!std::strcmp(action, "width")) {
    book_choice_width = NumberArgument();
    LogPrint(0, "choose from %d best moves.\n", book_choice_width);
  } else {
    LogProblem("usage:  book edit/create/off [filename]\n");
  }
  // Bad usage also counts as a handled command.
  return COMMAND_DONE;
}
