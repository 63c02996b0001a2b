// Settings that shape the program's behaviour without driving the game, the
// player lists, the PGN tags and the hash table sizes.
#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "driver/commands.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "driver/memory_size.h"
#include "driver/player_lists.h"
#include "driver/resign.h"
#include "driver/version.h"
#include "eval/pawns.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/text.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "search/worker.h"

namespace {

// "on" gives 1, "off" 0, anything else -1.
int OnOffArgument() {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  // The match is exact and case-sensitive, so "ON" or "1" counts as neither word and gives -1,
  // which the callers answer with their usage message.
  if (!std::strcmp(argument, "on")) return 1;
  if (!std::strcmp(argument, "off")) return 0;
  return -1;
}

// The result points into the caller's own text and is valid only as long as that buffer is. A line
// of nothing but blanks yields its terminating zero, an empty string.
const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  return text;
}

void LowerCase(char* text) {
  // The cast to unsigned char matters for bytes above 127: as negative values they would be
  // outside the range tolower is defined for.
  for (; *text; text++) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

}  // namespace

// CommandName calls this when the opponent is found in computer_list. It shares its four settings
// with TreatOpponentAsPerson, so whichever of the two ran last decides all of them.
void TreatOpponentAsProgram() {
  fixed_draw_score = 1;
  book_select_mode = 2;
  book_choice_width = 2;
  opponent_is_program = 1;
}

// Sets every field that TreatOpponentAsProgram sets, including book_select_mode, which is 2 in
// both. A field added to one must be added to the other, or a switch of opponent would leave the
// old value behind.
void TreatOpponentAsPerson() {
  fixed_draw_score = 0;
  book_select_mode = 2;
  book_choice_width = 5;
  opponent_is_program = 0;
}

// 7 is the ASCII bell character and 0 stands for silence. A wrong argument leaves alarm_char as it
// was.
int CommandAlarm(const char*) {
  const int on = OnOffArgument();
  if (on < 0) ReportProblem("usage:  alarm on|off\n");
  else alarm_char = on ? 7 : 0;
  return COMMAND_DONE;
}

int CommandAnsi(const char*) {
  const int on = OnOffArgument();
  if (on < 0) ReportProblem("usage:  ansi on|off\n");
  else ansi_enabled = on;
  return COMMAND_DONE;
}

int CommandChannel(const char*) {
  const int number = NumberArgument();
  // A number of 0 keeps the present channel, so the label can be changed without touching the
  // number.
  if (number != 0) channel_number = number;
  char title[ARGUMENT_SIZE];
  if (OptionalArgument(title, sizeof title) && title[0]) CopyText(channel_label, sizeof channel_label, title);
  return COMMAND_DONE;
}

int CommandKibitz(const char*) {
  kibitz_level = NumberArgument();
  return COMMAND_DONE;
}

int CommandWhisper(const char*) {
  whisper_level = NumberArgument();
  return COMMAND_DONE;
}

int CommandNoise(const char*) {
  noise_nodes = NumberArgument();
  LogPrint(0, "noise level set to %d.\n", noise_nodes);
  return COMMAND_DONE;
}

int CommandStyle(const char*) {
  char name[ARGUMENT_SIZE];
  if (!OptionalArgument(name, sizeof name) || !name[0]) {
    LogPrint(0, "search style is %s.\n", SearchStyleName(search_style));
    return COMMAND_DONE;
  }
  const int style = SearchStyleFromName(name);
  // The lookup reports an unknown name as a negative value. Returning here keeps it out of
  // search_style, which stays at the style in force.
  if (style < 0) {
    LogPrint(0, "style: %s is not a search style (classic or modern).\n", name);
    return COMMAND_DONE;
  }
  search_style = style;
  LogPrint(0, "search style set to %s.\n", SearchStyleName(search_style));
  return COMMAND_DONE;
}

int CommandThreads(const char*) {
  char text[ARGUMENT_SIZE];
  if (!OptionalArgument(text, sizeof text) || !text[0]) {
    LogPrint(0, "search threads = %d.\n", SearchThreads());
    return COMMAND_DONE;
  }
  char* end = nullptr;
  const long threads = std::strtol(text, &end, 10);
  // Three kinds of bad text end here. "8x" stops at the x, so *end is not zero; a word without
  // digits leaves end at its first character; a number too long for a long is saturated by strtol
  // and fails the range test. The range is checked before the narrowing to int.
  if (*end || threads < 1 || threads > MAX_SEARCH_THREADS) {
    LogPrint(0, "threads: %s is not a thread count (1 to %d).\n", text, MAX_SEARCH_THREADS);
    return COMMAND_DONE;
  }
  SetSearchThreads(static_cast<int>(threads));
  // The count is asked for again instead of repeating the typed number, so the message shows what
  // is in force.
  LogPrint(0, "search threads set to %d.\n", SearchThreads());
  return COMMAND_DONE;
}

int CommandMultipv(const char*) {
  char text[ARGUMENT_SIZE];
  if (!OptionalArgument(text, sizeof text) || !text[0]) {
    LogPrint(0, "analysis lines = %d.\n", analysis_lines);
    return COMMAND_DONE;
  }
  long lines = 0;
  // The bounds go in with the text, and analysis_lines is assigned only after success, so a
  // refused count changes nothing.
  if (!ReadWholeNumber(text, 1, MAX_ROOT_LINES, &lines)) {
    LogPrint(0, "multipv: %s is not a line count (1 to %d).\n", text, MAX_ROOT_LINES);
    return COMMAND_DONE;
  }
  analysis_lines = static_cast<int>(lines);
  LogPrint(0, "analysis lines set to %d.\n", analysis_lines);
  return COMMAND_DONE;
}

// No argument, "off" and a valid rating all run on to the report at the end; only a refused text
// returns early, with the setting unchanged. A strength_elo of 0 means no limit.
int CommandElo(const char*) {
  char text[ARGUMENT_SIZE];
  long elo = 0;
  if (!OptionalArgument(text, sizeof text) || !text[0]) {
    // Only the setting is shown.
  } else if (!strcasecmp(text, "off")) {
    strength_elo = 0;
  } else if (ReadWholeNumber(text, LEAST_ELO, MOST_ELO, &elo)) {
    strength_elo = static_cast<int>(elo);
  } else {
    LogPrint(0, "elo: %s is not a rating (%d to %d, or off).\n", text, LEAST_ELO, MOST_ELO);
    return COMMAND_DONE;
  }
  if (strength_elo) LogPrint(0, "playing strength limited to %d Elo.\n", strength_elo);
  else LogPrint(0, "playing strength is full.\n");
  return COMMAND_DONE;
}

int CommandVerbose(const char*) {
  verbose_level = NumberArgument();
  LogPrint(0, "verbosity set to %d.\n", verbose_level);
  return COMMAND_DONE;
}

int CommandDrawscore(const char*) {
  // A draw worth more than any material would pass for a mate score and keep
  // the search failing high for ever: it is held to a hundred pawns either way.
  constexpr int kLimit = 100000;
  // The score is kept in thousandths of a pawn: 250 is reported as 0.250, and -500000 is held to
  // -100000, reported as -100.000.
  draw_score = std::clamp(NumberArgument(), -kLimit, kLimit);
  std::printf("draw score set to %7.3f pawns.\n", draw_score / 1000.0);
  return COMMAND_DONE;
}

int CommandResign(const char*) {
  // A negative threshold would resign won games; the counter is a signed byte.
  int pawns = NumberArgument();
  if (pawns < 0) pawns = 0;
  // The limit has to come before the cast: 200 forced into a signed byte would turn into -56, a
  // negative threshold.
  if (pawns > 127) pawns = 127;
  resign_threshold = static_cast<int8_t>(pawns);
  // Under xboard or on a chess server the setting is made without a message.
  if (!xboard_mode && !ics_mode) {
    if (pawns) LogPrint(0, "resignation threshold set to %d pawns.\n", pawns);
    else LogPrint(0, "resignations disabled.\n");
  }
  return COMMAND_DONE;
}

int CommandLearn(const char*) {
  // The number is a pair of flags: 1 is book learning, 2 is position learning, 3 is both and 0
  // neither. Each run replaces both flags, so "learn 2" also turns book learning off.
  learning_mode = NumberArgument();
  LogPrint(0, (learning_mode & 1) ? "book learning enabled\n" : "book learning disabled\n");
  LogPrint(0, (learning_mode & 2) ? "position learning enabled\n" : "position learning disabled\n");
  return COMMAND_DONE;
}

int CommandUsage(const char*) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  // Below -100 percent the budget would turn negative; "nan" and "inf" are no
  // percentages at all. Beyond ten times the time there is nothing left to gain.
  const double percent = std::atof(argument);
  // The finite test must come first, since a NaN passes through clamp unchanged. Text that is no
  // number is 0 from atof and so means no adjustment; -250 is held to -100.
  time_usage = std::isfinite(percent) ? std::clamp(percent, -100.0, 1000.0) : 0.0;
  LogPrint(0, "time usage up front set to %5.1f percent increase/(-)decrease.\n", time_usage);
  return COMMAND_DONE;
}

int CommandTrace(const char*) {
  trace_depth = NumberArgument();
  std::printf("Sorry, but I can't display traces when compiled with -DFAST\n");
  return COMMAND_DONE;
}

int CommandShow(const char*) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  if (!std::strcmp(argument, "book")) {
    // Each "show book" flips the setting; there is no on or off word. Other arguments are ignored
    // without a message.
    show_book_statistics = !show_book_statistics;
    LogPrint(0, show_book_statistics ? "show book statistics\n" : "don't show book statistics\n");
  }
  return COMMAND_DONE;
}

int CommandMode(const char*) {
  char argument[ARGUMENT_SIZE];
  // Noted before OptionalArgument takes the word. It decides only whether the settc hint is
  // printed, not the mode itself.
  const bool written_inline = HasInlineArgument();
  if (OptionalArgument(argument, sizeof argument) && argument[0]) {
    if (!std::strcmp(argument, "tournament")) {
      tournament_mode = 1;
      fixed_draw_score = 1;
      if (written_inline) {
        std::printf("use 'settc' command if a game is restarted after marlix\n");
        std::printf("has been terminated for any reason.\n");
      }
    } else if (!std::strcmp(argument, "normal")) {
      tournament_mode = 0;
      fixed_draw_score = 0;
    } else {
      ReportProblem("usage: mode normal|tournament\n");
      tournament_mode = 0;
    }
  }
  // Reached with or without an argument, so a bare "mode" just reports the current mode.
  std::printf(tournament_mode ? "tournament mode.\n" : "normal mode.\n");
  return COMMAND_DONE;
}

int CommandRating(const char*) {
  char buffer[ARGUMENT_SIZE];
  NextArgument(buffer, sizeof buffer);
  // The first call passes 1 and the next one 0, both on the same buffer, so the order of these two
  // statements decides whose rating is whose: own first, then the opponent's.
  rating_own = ClampedNumber(NextField(1, buffer, sizeof buffer));
  rating_opponent = ClampedNumber(NextField(0, buffer, sizeof buffer));
  LogOnly("Marlix's rating: %d.\n", rating_own);
  LogOnly("opponent's rating: %d.\n", rating_opponent);
  return COMMAND_DONE;
}

int CommandName(const char*) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  CopyText(opponent_name, sizeof opponent_name, argument);
  LogPrint(0, "Marlix %s vs %s\n", kVersion, opponent_name);
  // Done after the greeting, which shows the name as typed, and before the lookups, because
  // EditList stores list names in lower case.
  LowerCase(opponent_name);
  // In tournament mode the name is recorded but the lists are not consulted, so no opponent
  // changes the settings below.
  if (tournament_mode) return COMMAND_DONE;
  // The four lists are tested independently, and a name may be in several. Later blocks then
  // overwrite earlier ones: a name in both the auto kibitz and GM lists ends with kibitz_level 0,
  // not 4, and one in both GM and IM ends with the IM values. Reordering the blocks changes these
  // outcomes.
  if (FindPlayer(auto_kibitz_list, opponent_name) >= 0) {
    kibitz_level = 4;
    sudden_death_factor = 5.0;
    sudden_death_increment_factor = 5.0;
    auto_kibitz_opponent = 1;
  }
  if (FindPlayer(computer_list, opponent_name) >= 0) {
    TreatOpponentAsProgram();
    LogPrint(1, "playing a computer!\n");
  }
  if (FindPlayer(gm_list, opponent_name) >= 0) {
    LogPrint(1, "playing a GM!\n");
    book_select_mode = 2;
    book_choice_width = 3;
    // The threshold is in pawns, as in CommandResign: 3 against a GM, but 9 against an IM, where
    // the game is played on for longer.
    resign_threshold = 3;
    resign_moves = 3;
    draw_moves = 6;
    kibitz_level = 0;
  }
  if (FindPlayer(im_list, opponent_name) >= 0) {
    LogPrint(1, "playing an IM!\n");
    book_select_mode = 2;
    book_choice_width = 4;
    resign_threshold = 9;
    resign_moves = 5;
    draw_moves = 8;
    kibitz_level = 0;
  }
  return COMMAND_DONE;
}

namespace {

// Ties the word typed after "list" to a global player list and its texts. The list is held by
// pointer, so edits through an entry act on the same list that CommandName searches.
struct NamedList {
  const char* selector;  // as typed after "list"
  PlayerList* list;
  const char* name;  // in the messages
  const char* heading;
};

// The headings carry their own newline, while the names used inside messages do not.
const NamedList kLists[] = {
    {"GM", &gm_list, "GM list", "GM List:\n"},
    {"IM", &im_list, "IM list", "IM List:\n"},
    {"C", &computer_list, "computer list", "computer list:\n"},
    {"AK", &auto_kibitz_list, "auto kibitz list", "auto kibitz list:\n"},
};

// Case is ignored, so "gm" finds "GM". The result points into kLists and stays valid; an unknown
// selector gives nullptr, which the caller must test.
const NamedList* FindNamedList(const char* selector) {
  for (const NamedList& entry : kLists) {
    if (!strcasecmp(entry.selector, selector)) return &entry;
  }
  return nullptr;
}

// One "+name" or "-name" word of the list command. Names are kept in lower case,
// the form in which "name" looks them up.
void EditList(const NamedList& target, const char* word) {
  if (word[0] != '+' && word[0] != '-') {
    LogProblem("error, name must be preceeded by +/- flag.\n");
    return;
  }
  char name[ARGUMENT_SIZE];
  // Copying from word + 1 drops the sign: "+Anna" becomes "anna". The word itself is left as
  // typed.
  CopyText(name, sizeof name, word + 1);
  LowerCase(name);
  // A sign standing alone, as in "+ anna", leaves an empty name, which must not reach the list.
  if (!name[0]) {
    LogProblem("error, no name after the +/- flag.\n");
    return;
  }
  if (word[0] == '-') {
    // Removing a name that was not in the list prints nothing.
    if (RemovePlayer(target.list, name)) LogPrint(0, "%s removed from %s.\n", name, target.name);
    return;
  }
  switch (AddPlayer(target.list, name)) {
    case PLAYER_ADDED: LogPrint(0, "%s added to %s.\n", name, target.name); break;
    case PLAYER_PRESENT: LogPrint(0, "Warning: %s is already in %s.\n", name, target.name); break;
    case PLAYER_LIST_FULL:
      LogProblem("error, %s is full (%d names); %s not added.\n", target.name, MAX_LIST_NAMES, name);
      break;
    default:
      LogProblem("error, %s is longer than %d characters; not added.\n", name, LIST_NAME_SIZE - 1);
      break;
  }
}

}  // namespace

int CommandList(const char*) {
  char selector[ARGUMENT_SIZE];
  NextArgument(selector, sizeof selector);
  // Names follow on the same line: after a blank, or inline after a '/'.
  char names[ARGUMENT_SIZE] = "";
  // With "GM/+anna/-bob" the selector is cut to "GM" and names receives "+anna/-bob".
  if (char* slash = std::strchr(selector, '/')) {
    CopyText(names, sizeof names, slash + 1);
    *slash = '\0';
  } else {
    // One character tells whether names follow. A blank means the rest of the line belongs to this
    // command; a newline ends the command and is consumed; any other character is pushed back for
    // the next reader.
    const int c = ReadChar(command_source);
    if (c == ' ' || c == '\t') RestOfLine(names, sizeof names);
    else if (c != EOF && c != '\n') std::ungetc(c, command_source);
  }
  // Looked up only after the names have been taken from the input, so that after a wrong selector
  // they are not read as commands.
  const NamedList* target = FindNamedList(selector);
  if (!target) {
    LogProblem("usage:  list GM|IM|C|AK [+name] [-name] ...\n");
    return COMMAND_DONE;
  }
  bool any_name = false;
  // Runs of separators count as one, so "+anna//-bob" yields no empty word. strtok writes into
  // names and keeps its place in hidden state: nothing called from EditList may start a strtok of
  // its own.
  for (char* word = std::strtok(names, " \t/"); word; word = std::strtok(nullptr, " \t/")) {
    any_name = true;
    EditList(*target, word);
  }
  // A line with only separators counts as no names too, and shows the list.
  if (!any_name) {
    LogPrint(0, "%s", target->heading);
    for (int i = 0; i < target->list->count; i++) LogPrint(0, "%s\n", target->list->names[i]);
  }
  return COMMAND_DONE;
}

int CommandPgn(const char*) {
  struct Tag {
    const char* name;
    char* value;
  };
  // Each value points at a global tag buffer. The size is lost through the pointer, which is why
  // the copy below passes TAG_SIZE; a tag added here needs a buffer of at least that size.
  const Tag kTags[] = {{"Event", tag_event},       {"Site", tag_site},          {"Round", tag_round},
                       {"White", tag_white},       {"WhiteElo", tag_white_elo}, {"Black", tag_black},
                       {"BlackElo", tag_black_elo}};
  char tag[ARGUMENT_SIZE];
  NextArgument(tag, sizeof tag);
  // The value is the rest of the line; it is read whatever the tag, so that no
  // part of it is taken for a move.
  char line[ARGUMENT_SIZE];
  RestOfLine(line, sizeof line);
  // Tag names must match exactly, including case; an unknown tag changes nothing and gives no
  // message.
  for (const Tag& entry : kTags) {
    if (!std::strcmp(entry.name, tag)) CopyText(entry.value, TAG_SIZE, SkipBlanks(line));
  }
  return COMMAND_DONE;
}

int CommandEcho(const char*) {
  char line[ARGUMENT_SIZE];
  RestOfLine(line, sizeof line);
  char text[80];
  CopyText(text, sizeof text, SkipBlanks(line));
  // Only a command file has its text printed. Typed at the console the line is still consumed, but
  // not repeated.
  if (command_source != stdin) std::printf("%s\n", text);
  return COMMAND_DONE;
}

namespace {

// The size argument of hash and hashp; a text that is no size is refused with
// the forms that are, and the tables stay as they are.
bool SizeArgument(const char* command, uint64_t* bytes) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  // The caller may use *bytes only when this returns true.
  if (ReadMemorySize(argument, bytes)) return true;
  LogPrint(0,
           "ERROR.  %s size \"%s\" not understood: give bytes as a whole number, or with K, M, G or T (as in "
           "65536, 96K, 3M, 2G).\n",
           command, argument);
  return false;
}

}  // namespace

int CommandHash(const char*) {
  uint64_t bytes = 0;
  if (SizeArgument("hash", &bytes)) ResizeHashTables(bytes);
  return COMMAND_DONE;
}

int CommandHashPawn(const char*) {
  uint64_t bytes = 0;
  if (!SizeArgument("hashp", &bytes)) return COMMAND_DONE;
  // Zero would also fail the minimum test below; it is caught first to get its own message.
  if (bytes == 0) {
    LogProblem("ERROR:  pawn hash table size must be > 0\n");
    return COMMAND_DONE;
  }
  // Below the least size of the transposition table the pawn table would hold
  // next to nothing ("0K bytes"): refused as hash refuses it.
  if (bytes < 65536) {
    LogProblem("ERROR.  Minimum pawn hash table size is 64K bytes.\n");
    return COMMAND_DONE;
  }
  ResizePawnHashTable(static_cast<size_t>(bytes));
  // Worked out from the entry count after the resize, not from the requested size, so the message
  // gives the memory the table's entries really take.
  const uint64_t total = pawn_hash.count * sizeof(PawnHashEntry);
  // Whole units only, rounded down: 65536 bytes are shown as 64K, and 1572864 bytes, one and a
  // half megabytes, as 1M.
  if (total < 1048576) LogPrint(0, "pawn hash table memory = %dK bytes.\n", static_cast<int>(total / 1024));
  else LogPrint(0, "pawn hash table memory = %dM bytes.\n", static_cast<int>(total / 1048576));
  return COMMAND_DONE;
}
