// The "help" command: one line per command, and longer explanations for the
// commands that take more than a word or two.
#include <cstdio>

#include <unistd.h>
#include <cstring>

#include "driver/commands.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "platform/input.h"
#include "platform/problem.h"

namespace {

constexpr int kDescriptionColumn = 26;  // the description starts after this many characters

// One summary line: the command and its arguments, dotted out to the description.
// An empty command continues the line above; a null one is a "more..." pause.
struct Summary {
  // Null and empty are different cases: an empty command still prints a line, while a null one
  // prints no line of its own and must be tested for before its length is taken.
  const char* command;
  // Carries no newline, because PrintSummaries adds it. In a pause row it is null too and is not
  // read.
  const char* description;
};

// Printed from top to bottom in this order, so the table is kept in the order the reader should
// see. The two null rows cut it into three pages of 23 lines each, continuation rows included; a
// page and its "more..." prompt thus take 24 lines. A row added to a page lengthens that page
// until the null rows are moved. A continuation row has to follow its command directly, since
// nothing else ties the two together.
constexpr Summary kSummaries[] = {
    {"alarm on|off", "turns the audible alarm on/off."},
    {"analyze", "analyze a game in progress."},
    {"annotate", "annotate game [help annotate for details]."},
    {"ansi on|off", "turns ansi (color) mode on/off."},
    {"bench", "searches fixed positions: nodes and speed."},
    {"book", "controls the book [help book for details]."},
    {"black", "sets black to move."},
    {"clock [own opponent]", "shows or sets the clocks (minutes or h:mm)."},
    {"d", "displays the chess board."},
    {"draw", "accepted and ignored (draw offers are not answered)."},
    {"echo text", "echoes text from a command file."},
    {"edit", "edit the board [help edit for details]."},
    {"epdhelp", "info about EPD commands."},
    {"eval", "prints the network's value and the evaluation's terms."},
    {"evalfile [<file>]", "evaluates with the network in <file>."},
    {"exit", "leave the current command file."},
    {"end", "terminates program."},
    {"force <move>", "forces specific move (replaces my last move)."},
    {"help [command]", "displays help [or help for one command]."},
    {"history", "display game moves."},
    {"hash n", "sets transposition table size"},
    {"", "(n bytes, or nK, nM, nG or nT bytes)"},
    {"hashp n", "sets pawn hash table size"},
    {nullptr, nullptr},
    {"info", "displays program settings."},
    {"import <file> [clear]", "imports a file of learning data."},
    {"input <file> [title]", "reads commands from <file>"},
    {"", "[starting after the line \"title\" ...]."},
    {"kibitz n", "sets kibitz level (chess server commentary)."},
    {"level n m i", "sets time control (n moves, m minutes, i increment)."},
    {"list", "player lists [help list for details]."},
    {"log on|off|n [file]", "new log / no log / show the last n lines."},
    {"mode normal|tournament", "selects tournament or normal mode."},
    {"move", "makes the program play the side to move."},
    {"name", "sets the opponent's name (adapts to the lists)."},
    {"new", "initialize and start a new game."},
    {"noise n", "no search output until n nodes searched."},
    {"operator time", "reserves time (minutes or h:mm) for the operator."},
    {"perf", "times the move generator."},
    {"perft n", "counts the moves of the tree of depth n."},
    {"pgn tag value", "sets a PGN tag [help pgn for details]."},
    {"polyglot <file>|off|show", "Polyglot book [help polyglot for details]."},
    {"ponder on|off", "toggle pondering off/on."},
    {"ponder move", "ponder \"move\" as the opponent's reply."},
    {"read [filename]", "read moves in [from <filename>]."},
    {"reada [filename]", "read moves in [from <filename>]"},
    {"", "and append them to the current game."},
    {nullptr, nullptr},
    {"reset n", "reset game to move n (1 or more)."},
    {"resign n", "resign when losing by more than n pawns"},
    {"", "(0 = never resign)."},
    {"savegame [filename]", "saves game in PGN format [to <filename>]."},
    {"savepos [filename]", "saves the position as setboard text [to <filename>]."},
    {"score", "print the evaluation of the position."},
    {"sd n", "sets absolute search depth."},
    {"search <move>", "search only <move> at the root."},
    {"setboard <fen>", "sets the board [help setboard for details]."},
    {"settc", "set the clocks and moves to the time control."},
    {"show book", "toggle book statistics."},
    {"st n", "sets absolute search time (seconds)."},
    {"style classic|modern", "selects the search style (classic by default)."},
    {"test <file> [n]", "runs a test suite [help test for details]."},
    {"threads n", "sets the search threads (modern style only)."},
    {"time", "time controls [help time for details]."},
    {"trace n", "sets the trace depth (perft lists n plies)."},
    {"usage percent", "more or less time per move, in percent."},
    {"verbose n", "sets the verbosity level [help verbose]."},
    {"whisper n", "sets whisper level (chess server commentary)."},
    {"wild n", "sets up a special start position (7 only)."},
    {"white", "sets white to move."},
    {"xboard", "sets xboard compatibility mode."},
};

// Waits for the reader between pages. Only a person at the keyboard pages.
void MorePause() {
  // No newline here: at a terminal the reader's own Enter ends the prompt line.
  std::printf("more...");
  // A terminal's output is normally buffered by the line, so a prompt without a newline could stay
  // unseen while the program already waits for the key.
  std::fflush(stdout);
  // Only a person at a terminal is waited for; a script's next line is no key press.
  if (command_source != stdin || xboard_mode || !isatty(STDIN_FILENO)) {
    // With nobody to press Enter, the prompt line has to be ended here, or the first line of the
    // next page would be joined to "more...".
    std::printf("\n");
    return;
  }
  // The answer is read only to wait for it and is then dropped: a command typed at the prompt is
  // not run, and there is no word that stops the listing early.
  char line[ARGUMENT_SIZE];
  ReadLine(command_source, line, sizeof line);
}

// Lays out one line per row and hands the null rows to MorePause. No pause follows the last page,
// as the table does not end with a null row.
void PrintSummaries() {
  for (const Summary& summary : kSummaries) {
    // This test has to come first: strlen on the null command of a pause row would be undefined.
    if (!summary.command) {
      MorePause();
      continue;
    }
    const int length = static_cast<int>(std::strlen(summary.command));
    const int dots = length < kDescriptionColumn ? kDescriptionColumn - length : 1;
    // A continuation row has length 0, so it gets 26 blanks and its text stands exactly under the
    // description above it.
    const char fill = summary.command[0] ? '.' : ' ';
    std::printf("%s", summary.command);
    for (int i = 0; i < dots; i++) std::putchar(fill);
    std::printf("%s\n", summary.description);
  }
}

// The explanations: a null line is a "more..." pause.
struct Explanation {
  // Compared whole and with regard to case against the word after "help"; abbreviations do not
  // match.
  const char* command;
  // The array carries no count, so its last element must be "": without it the loop in CommandHelp
  // would run past the end. A blank line inside a text therefore has to be written "\n", never "".
  // Each line brings its own newline, unlike the descriptions in kSummaries.
  const char* const* lines;
};

// Has no null line and so prints without a pause, as do all the explanations except kBookHelp.
constexpr const char* kAnalyzeHelp[] = {
    "analyze\n",
    "the program searches the current position, for the side to move, until you\n",
    "type something.  a move is played on the board and the search starts again\n",
    "on the new position; \"back\" takes one move back, \"back n\" takes back n moves.\n",
    "any other command is executed and the search goes on.  \"exit\" ends analysis.\n",
    "the moves played are kept in the game, so savegame can write them out.\n",
    "",
};

constexpr const char* kAnnotateHelp[] = {
    "annotate\n",
    "annotates a game: the program asks for the name of a PGN file, the colors to\n",
    "annotate (w, b or wb), the move numbers (a first move, or a range such as\n",
    "10-30), the margin in pawns and the search time per move in seconds.  each\n",
    "move of the chosen side is searched; when the move played scores worse than\n",
    "the program's choice by more than the margin, the better line and its score\n",
    "are written as a comment.  the annotated game goes to <file>.can.\n",
    "",
};

// The null after the fifth line splits the text into the commands that build, open and close the
// books and the twelve lines on choosing moves.
constexpr const char* kBookHelp[] = {
    "book create [<file>] [maxply]\n",
    "builds book.bin from the PGN games in <file> (or typed in when no file is\n",
    "given), using each game's moves up to maxply half-moves (default 256).\n",
    "books create [<file>] [maxply] builds books.bin, the small book, the same way.\n",
    "book off closes the book files; book on opens them again.\n",
    nullptr,
    "book random n chooses how a book move is selected:\n",
    "   0 = search among the book moves;  1 = best winning percentage;\n",
    "   2 = most frequently played;  3 = best learned result;\n",
    "   4 = all moves, favoring better learned results;\n",
    "   5 = learned results and frequency together;\n",
    "   6 = best static evaluation;  7 = completely random.\n",
    "book width n chooses among the n best book moves.\n",
    "book mask accept <chars> / book mask reject <chars> set which move flags\n",
    "make a move acceptable or rule it out: ?? never play, ? rarely, = drawish,\n",
    "! good, !! always, 0-9 and A-F your own, * every flag.  in the games a move\n",
    "is flagged as e4/!! or d4? (a / followed by flag characters, or marks).\n",
    "show book prints the table of book moves each time the book is asked.\n",
    "",
};

// Describes EditBoard as the console uses it; in xboard mode the side to move stays as it was. A
// change to the words in EditBoardWord or to the checks on leaving belongs here too. The castling
// sentence is the general rule: when the two outer ranks on both sides are completely full but the
// back ranks are not in the usual order, DeriveCastlingRights grants no rights.
constexpr const char* kEditHelp[] = {
    "edit\n",
    "sets up a position one square at a time.  the words understood are:\n",
    "   #       clears the board.\n",
    "   c       toggles the color of the pieces being placed.\n",
    "   white   places white pieces;  black  places black pieces.\n",
    "   Pe4     places a piece (P N B R Q K) of that color on a square;\n",
    "           xe4 empties the square.\n",
    "   d       displays the board.\n",
    "   end     (or \".\") ends editing; castling is allowed where king and rook\n",
    "           stand on their original squares, and white is to move.  a board\n",
    "           without exactly one king of each color, or with a pawn on the\n",
    "           first or last rank, is refused and the position before editing\n",
    "           is kept.\n",
    "",
};

// The limits and thresholds in these texts are plain words, not built from constants, so a change
// to the values in the code does not reach them by itself.
constexpr const char* kListHelp[] = {
    "list GM|IM|C|AK [+name] [-name] ...\n",
    "shows or edits the lists of grandmasters (GM), international masters (IM),\n",
    "computers (C) and auto-kibitz opponents (AK).  list GM shows the GM list;\n",
    "list GM +name adds a name and list GM -name removes one (several may follow\n",
    "on one line).  the \"name\" command looks the opponent up in these lists: a GM\n",
    "makes the program resign sooner (at 3 pawns down), an IM later (at 9), and\n",
    "both make it offer draws sooner; a computer makes it value a draw at the\n",
    "plain draw score and choose among fewer book moves.  the lists hold up to\n",
    "100 names of up to 19 characters and last until the program ends.\n",
    "",
};

constexpr const char* kMultipvHelp[] = {
    "multipv [n]\n",
    "sets how many lines an analysis finds and shows, ranked, each headed by\n",
    "another move (1 to 256; 1, the default, shows the best line alone).  the\n",
    "program's own moves are always searched for the best line alone.  multipv\n",
    "alone tells the setting.\n",
    "",
};

constexpr const char* kEloHelp[] = {
    "elo [n|off]\n",
    "limits the program's play to about the strength of a player rated n\n",
    "(1350 to 2850): it looks less deep and is less sure which of its few best\n",
    "moves is the best, and it keeps to the clock.  above the program's own\n",
    "strength it plays at full strength.  elo off plays at full strength; elo\n",
    "alone tells the setting.  an analysis is never limited.\n",
    "",
};

// The 31 characters are TAG_SIZE, 32, less the terminating zero.
constexpr const char* kPgnHelp[] = {
    "pgn tag value\n",
    "sets the value of a PGN tag written by savegame.  the tags are Event, Site,\n",
    "Round, White, WhiteElo, Black and BlackElo; the value is the rest of the\n",
    "line (up to 31 characters).  example:  pgn Event Club championship\n",
    "",
};

constexpr const char* kPolyglotHelp[] = {
    "polyglot <file>\n",
    "names a Polyglot opening book, the format most front ends and book tools\n",
    "use.  it is asked before book.bin, and a move it holds for the position is\n",
    "played at once.  the rest of the line is the file name, of any length.\n",
    "polyglot off closes it; polyglot alone tells which book is open.\n",
    "polyglot show lists its entries for the position on the board: the move,\n",
    "the entry as the book writes it, its weight, its share and its learn value.\n",
    "polyglot best plays the heaviest move; polyglot random (the default) draws\n",
    "the move in proportion to the weights.\n",
    "",
};

// The example read rank by rank: K2R puts a white king on a8 and a rook on d8, PPP pawns on a7, b7
// and c7. The four slashes after it leave ranks 6, 5 and 4 empty, q is a queen on a3, 5ppp pawns
// on f2, g2 and h2, and 7k the king on h1. The squares after the last man of a rank are simply not
// written.
constexpr const char* kSetboardHelp[] = {
    "setboard <fen>\n",
    "sets the position from a FEN-like text: the ranks from 8 to 1 separated by\n",
    "/ (upper case white, lower case black, digits for empty squares, and an\n",
    "empty rank may be left out), then w or b for the side to move, then the\n",
    "castling rights (K Q k q) and an en passant square, in any order.\n",
    "example:  setboard K2R/PPP////q/5ppp/7k/ b\n",
    "",
};

constexpr const char* kTestHelp[] = {
    "test <file> [n]\n",
    "runs the test positions in <file>.  each position is given as three lines:\n",
    "   title <text>\n",
    "   setboard <fen>\n",
    "   solution <move> [<move> ...]\n",
    "each position is searched with the current time (st) or depth (sd) limit and\n",
    "scored right when the move chosen is a solution; solutions marked ? are moves\n",
    "to avoid.  with n, the search of a position stops once the solution has been\n",
    "the best move for n iterations.  a summary follows the last position.\n",
    "",
};

// In the form shown, the optional parts are told apart by their number: a single field after the
// first pair is the increment, two more are the secondary control, and three more are both. The
// five fields of 40/120/20/60/5 use them all.
constexpr const char* kTimeHelp[] = {
    "time cpu|elapsed|<control>\n",
    "time cpu / time elapsed choose which clock times the search.\n",
    "time nmoves/ntime[/nmoves/ntime][/increment] sets the time control:\n",
    "   nmoves in ntime minutes (or minutes:seconds), then the secondary control\n",
    "   (the same as the primary when not given), and an increment in seconds\n",
    "   per move, to the hundredth (0.1).\n",
    "   sd for the moves means sudden death.  examples:\n",
    "   time 40/120/20/60/5   40 moves in 120 minutes, then 20 in 60, 5s increment\n",
    "   time sd/5             the whole game in 5 minutes\n",
    "level moves minutes[:seconds] increment does the same in xboard's form, and\n",
    "clock / settc / operator show or adjust the clocks.\n",
    "",
};

constexpr const char* kVerboseHelp[] = {
    "verbose  0 -> no informational output except moves.\n",
    "verbose  1 -> display time for moves.\n",
    "verbose  2 -> display variation when it changes.\n",
    "verbose  3 -> display variation at end of iteration.\n",
    "verbose  4 -> display basic search statistics.\n",
    "verbose  5 -> display search extension statistics.\n",
    "verbose  6 -> display search hashing statistics.\n",
    "verbose  9 -> display root moves as they are searched.\n",
    "",
};

// A new explanation needs its array above and a row here, or "help" cannot find it. The summaries
// that point to "help ..." for details rely on these names. The order of the rows has no effect on
// the result as long as each name appears once; of two equal names only the first would be found.
constexpr Explanation kExplanations[] = {
    {"analyze", kAnalyzeHelp},   {"annotate", kAnnotateHelp}, {"book", kBookHelp},       {"edit", kEditHelp},
    {"elo", kEloHelp},           {"list", kListHelp},         {"multipv", kMultipvHelp}, {"pgn", kPgnHelp},
    {"polyglot", kPolyglotHelp}, {"setboard", kSetboardHelp}, {"test", kTestHelp},       {"time", kTimeHelp},
    {"verbose", kVerboseHelp},
};

}  // namespace

// Takes its topic from the rest of the command through OptionalArgument, not from the parameter.
// It returns COMMAND_DONE on every path, so an unknown topic shows only in the message.
int CommandHelp(const char*) {
  char topic[ARGUMENT_SIZE];
  // The order of the two tests matters: topic is not initialized, so it is looked at only after
  // OptionalArgument has reported an argument. An empty argument counts as none.
  if (!OptionalArgument(topic, sizeof topic) || !topic[0]) {
    PrintSummaries();
    return COMMAND_DONE;
  }
  for (const Explanation& explanation : kExplanations) {
    if (std::strcmp(explanation.command, topic) != 0) continue;
    // The null test comes first, so that a pause line is never dereferenced; only "" ends the
    // loop. For "help book" this prints five lines, pauses at the null, prints twelve more and
    // stops.
    for (const char* const* line = explanation.lines; !*line || (*line)[0]; line++) {
      // Printed through "%s", so a percent sign in a help text is shown as it is and not taken for
      // a format.
      if (*line) std::printf("%s", *line);
      else MorePause();
    }
    return COMMAND_DONE;
  }
  // Reached also for commands that have only a summary: "help hash" ends here, because kSummaries
  // is not searched for a topic.
  ReportProblem("no help available for that command\n");
  return COMMAND_DONE;
}
