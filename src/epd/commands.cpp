// The glue commands that work on the current position and game, and the table.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/position.h"
#include "driver/globals.h"
#include "epd/bridge.h"
#include "epd/command_list.h"
#include "epd/file_commands.h"
#include "epd/referee.h"
#include "epd/tablebase_count.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_rules.h"
#include "epdkit/epd_san.h"
#include "epdkit/epd_tbprobe.h"
#include "platform/input.h"
#include "platform/written_file.h"

namespace {

// Carries out the glue commands that work on the current position and the game record, and holds
// the table that ties command names to handlers. A handler takes no arguments: it reads its words
// from glue_tokens, and those that need words check their number before indexing them. Commands
// that report on the position first copy the program's root position into glue_position, so the
// toolkit's answers match the board being played. Loading a record goes the other way, and reaches
// the program only after the position has passed a check. The PGN commands replay the game through
// GameRecordToPgn, whose tags come from the same glue_game that the tag commands read and set.
const char* ColourName(int colour) { return colour == EPD_WHITE ? "White" : "Black"; }

// The text is built before the file is opened, so a game that does not replay leaves the target
// untouched. Only the first letter of mode counts: 'a' appends, and anything else replaces the
// file.
bool WritePgn(const char* mode) {
  if (!EpdWordCountIs(2)) return false;
  char* text = GameRecordToPgn();
  if (!text) return false;
  const char* name = glue_tokens[1].c_str();
  bool ok = false;
  if (mode[0] == 'a') {
    // A game appended to a file that cannot take it whole leaves the games before it.
    if (std::FILE* file = std::fopen(name, mode)) {
      // The size is taken before anything is written, because afterwards the end would include the
      // new game. LONG_MAX stays when seeking or telling fails, so that an unknown size is not
      // passed on as that of an empty file.
      long kept = LONG_MAX;
      if (std::fseek(file, 0, SEEK_END) == 0) {
        if (const long size = std::ftell(file); size >= 0) kept = size;
      }
      std::fputs(text, file);
      ok = CloseKeptFile(file, name, kept);
    }
  } else {
    // The result comes from closing the replacement; when it cannot be begun, ok stays false and
    // nothing is written.
    ReplacedFile file;
    if (std::FILE* out = BeginReplacement(file, name)) {
      std::fputs(text, out);
      ok = CloseWrittenFile(file, name);
    }
  }
  // Reached on every path once the text exists, a failed open included, since the caller of
  // GameRecordToPgn owns the text.
  delete[] text;
  return ok;
}

// The table stores handlers without parameters, so these two wrappers fix the mode.
bool Apgn() { return WritePgn("a"); }
bool Spgn() { return WritePgn("w"); }

bool Dpgn() {
  if (!EpdWordCountIs(1)) return false;
  char* text = GameRecordToPgn();
  if (!text) return false;
  // Printed through "%s" because tag values are free text: a percent sign in one must not be read
  // as a format.
  std::printf("%s", text);
  delete[] text;
  return true;
}

// The tablebase value of the position; a damaged file on the way is said.
bool ProbeFiles(const EPDPosition& pos, int16_t& value) {
  // Filled by the probe, and reported only when no value was found; a probe that succeeds returns
  // before looking at it.
  std::string damaged;
  if (EPDProbeTablebase(pos, tablebase_directory, value, &damaged)) return true;
  if (!damaged.empty()) ReportDamagedTablebase(damaged);
  return false;
}

// Tries the cheapest certain answers first and the tablebase files last. The value is seen from
// the side to move: negative when it is mated, positive when it mates, and 0 for a draw.
bool Cert() {
  if (!EpdWordCountIs(1)) return false;
  CopyPositionToKit(0, side_to_move);
  const EPDPosition& pos = glue_position;
  const char* colour = ColourName(pos.active);
  if (!EPDIsLegal(pos)) {
    std::printf("This position is illegal.\n");
    std::printf("No certain evaluation is available.\n");
    return false;
  }
  // The stalemate and insufficient-material branches leave this 0 as their score. Likewise found
  // starts true, and only the last branch, where nothing was certain, clears it.
  int16_t value = 0;
  bool found = true;
  if (EPDIsCheckmate(pos)) {
    std::printf("%s is checkmated.\n", colour);
    // The lowest score of the scale, mate in 0: the formula used for tablebase losses gives
    // (-32767 + 32767) / 2 = 0.
    value = -32767;
  } else if (EPDIsStalemate(pos)) {
    std::printf("%s is stalemated.\n", colour);
  } else if (EPDIsInsufficient(pos)) {
    std::printf("Position is drawn: insufficient mating material.\n");
  } else {
    EPDMoveList list;
    EPDGenerateLegal(pos, list);
    // Must come before the loop, which looks for the EPD_MOVE_MATES flag on the moves. The loop
    // stops at the first such move, so one mate is named even when there are several.
    EPDMarkMates(pos, list);
    int mate = -1;
    for (int i = 0; i < list.count && mate < 0; i++) {
      if (list.moves[i].flags & EPD_MOVE_MATES) mate = i;
    }
    if (mate >= 0) {
      std::printf("%s can checkmate in one move with %s.\n", colour,
                  EPDEncodeSan(pos, list.moves[mate]).c_str());
      // Fits the tablebase scale below, where a mate in one is (32768 - 32766) / 2 = 1.
      value = 32766;
    } else if (ProbeFiles(pos, value)) {
      std::printf("The position score was located in a tablebase file.\n");
      if (value == 0) {
        std::printf("The position is a draw with best play.\n");
      } else if (value >= 30720) {
        // Winning scores fall by 2 for each further move: 32766 gives 1, 32764 gives 2, and the
        // lowest value let in here, 30720, gives 1024. The subtraction is done in int, so 32768
        // does not overflow the 16-bit value.
        const short n = static_cast<short>((32768 - value) / 2);
        std::printf("%s can mate in %hd move%s.\n", colour, n, n == 1 ? "" : "s");
      } else {
        // Losing scores climb from -32767 by 2 a move: -32765 gives 1 and -32763 gives 2.
        const short n = static_cast<short>((value + 32767) / 2);
        std::printf("%s can be mated in %hd move%s.\n", colour, n, n == 1 ? "" : "s");
      }
    } else {
      found = false;
    }
  }
  // Both outcomes return true, since finding no certain score is still an answer; only an illegal
  // position or a wrong word count makes the command fail.
  if (found) {
    std::printf("Centipawn evaluation: %hd\n", value);
  } else {
    std::printf("No certain evaluation is available.\n");
  }
  return true;
}

// The word count is still checked, so a mistyped line gets the usual message instead of this one.
// The result is false either way.
bool NotImplemented(int words) {
  if (!EpdWordCountIs(words)) return false;
  std::printf("This command is not yet implemented.\n");
  return false;
}

// The counts given here must agree with the words column of the same commands in the table.
bool Cics() { return NotImplemented(3); }
bool Link() { return NotImplemented(3); }
bool Lpgn() { return NotImplemented(2); }
bool Test() { return NotImplemented(1); }

bool Dsml() {
  if (!EpdWordCountIs(1)) return false;
  CopyPositionToKit(0, side_to_move);
  EPDMoveList list;
  EPDGenerateLegal(glue_position, list);
  std::vector<std::string> sans;
  // SAN depends on the position and its other legal moves, so the texts are made while
  // glue_position is still the one the list was generated from.
  for (int i = 0; i < list.count; i++) sans.push_back(EPDEncodeSan(glue_position, list.moves[i]));
  if (sans.empty()) {
    std::printf("No moves are available.\n");
  } else if (sans.size() == 1) {
    std::printf("There is 1 move available.\n");
  } else {
    std::printf("There are %hd moves available.\n", static_cast<short>(sans.size()));
  }
  // Ascending byte order (a bubble sort that stops after a pass without exchanges).
  for (bool swapped = true; swapped;) {
    // Each pass carries the greatest remaining text to the end, and a pass without exchanges
    // proves the order. In byte order capitals precede small letters, so "Nf3" comes before "a3"
    // and piece moves before pawn moves.
    swapped = false;
    // Starting at 1 lets an empty or one-move list through without a comparison.
    for (size_t i = 1; i < sans.size(); i++) {
      if (std::strcmp(sans[i - 1].c_str(), sans[i].c_str()) > 0) {
        std::swap(sans[i - 1], sans[i]);
        swapped = true;
      }
    }
  }
  size_t column = 0;
  for (const std::string& san : sans) {
    // A move costs its length and one blank. With column at 76, "a3" makes 79 and still fits; at
    // 77 it would make 80, so it starts a new line without the blank and column becomes 2.
    if (column + san.size() + 1 < 80) {
      std::printf(" %s", san.c_str());
      column += san.size() + 1;
    } else {
      std::printf("\n%s", san.c_str());
      column = san.size();
    }
  }
  // The column is 0 only when no move was printed, so an empty list gets no extra blank line.
  if (column > 0) std::printf("\n");
  return true;
}

bool Dstr() {
  if (!EpdWordCountIs(1)) return false;
  for (int i = 0; i < EPD_ROSTER_TAGS; i++)
    std::printf("[%s \"%s\"]\n", kEPDRosterNames[i], glue_game->tags[i].c_str());
  return true;
}

// The roster index of the tag named by the second word; an unknown name lists the seven.
int TagIndex() {
  // Reads the second word without a check, so callers must have passed EpdWordCountIs first. A
  // negative result has already been explained to the user, and callers only need to return false.
  const int index = EPDRosterIndex(glue_tokens[1].c_str());
  if (index < 0) {
    std::printf("Unknown tag name; available tag names are:\n");
    for (const char* name : kEPDRosterNames) std::printf("   %s", name);
    std::printf("\n");
  }
  return index;
}

bool Dtpv() {
  if (!EpdWordCountIs(2)) return false;
  const int index = TagIndex();
  if (index < 0) return false;
  std::printf("[%s \"%s\"]\n", kEPDRosterNames[index], glue_game->tags[index].c_str());
  return true;
}

bool Stpv() {
  if (!EpdWordCountIs(3)) return false;
  const int index = TagIndex();
  if (index < 0) return false;
  // Works on a copy, so the command's own words stay as typed. World_Cup is stored as "World Cup",
  // which also means that a value cannot be given a real underscore.
  std::string value = glue_tokens[2];
  std::replace(value.begin(), value.end(), '_', ' ');
  EPDGameSetTag(*glue_game, index, value);
  return true;
}

bool Show() {
  if (!EpdWordCountIs(1)) return false;
  // Refreshes glue_position from the root, as it may still hold a position left by an earlier
  // command.
  CopyPositionToKit(0, side_to_move);
  std::printf("%s\n", EPDEncodeFields(glue_position).c_str());
  return true;
}

// Works in stages: check the number, find the line, decode it, test the position, and only then
// change the program's board. A failure at any stage leaves the program's position as it was.
bool Lrec() {
  if (!EpdWordCountIs(3)) return false;
  const std::string& number = glue_tokens[2];
  // Nine digits at most keep the number at 999999999 or less, which fits a 32-bit long, so atol
  // cannot overflow. Letting only digits through also refuses signs and blanks.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long wanted = std::atol(number.c_str());
  // Lines count from 1, so "0" and "000" are refused here.
  if (wanted < 1) return false;
  std::FILE* file = std::fopen(glue_tokens[1].c_str(), "r");
  if (!file) return false;
  // Lines of up to 4095 characters; a longer line's rest is part of it.
  std::string line;
  // Counts the line ends passed so far, while have tells whether any character followed the last
  // of them.
  long read = 0;
  bool have = false;
  for (int c; read < wanted && (c = std::fgetc(file)) != EOF;) {
    have = true;
    if (c == '\n') {
      if (++read == wanted) break;
      line.clear();
      have = false;
      continue;
    }
    if (line.size() < 4095) line += static_cast<char>(c);
  }
  if (have && read == wanted - 1) read = wanted;  // the last line has no end of line
  std::fclose(file);
  if (read < wanted) return false;
  EPDRecord record;
  if (!EPDDecode(line.c_str(), record)) return false;
  // KitPositionProblem looks only at glue_position, so the candidate has to be put there to be
  // tested. The copy puts the old position back when it is refused.
  const EPDPosition before = glue_position;
  glue_position = record.position;
  if (const char* problem = KitPositionProblem()) {
    std::printf("%s\n", problem);
    glue_position = before;
    return false;
  }
  CopyPositionFromKit();
  return true;
}

void Pause() {
  std::printf("\nPress <return> for more command help\n");
  // The prompt has no guarantee of appearing before the wait unless it is flushed.
  std::fflush(stdout);
  ReadChar(stdin);
  std::printf("\n");
}

bool Help() {
  if (!EpdWordCountIs(1)) return false;
  // Left unread, it would answer the first Pause at once and the second page would follow without
  // waiting.
  ReadChar(stdin);  // the end of the command line
  constexpr int kPage = 10;
  // With 26 rows the pages start at 0, 10 and 20, so there are two pauses, and std::min ends the
  // last page after six rows.
  for (int first = 0; first < EPD_COMMAND_COUNT; first += kPage) {
    if (first > 0) Pause();
    std::printf("Available EPD glue command list\n");
    std::printf("-------------------------------\n");
    for (int i = first; i < std::min(first + kPage, EPD_COMMAND_COUNT); i++) {
      std::printf("%s: %s\n", kEpdCommands[i].name, kEpdCommands[i].description);
    }
  }
  return true;
}

bool More() {
  if (!EpdWordCountIs(2)) return false;
  const EpdCommandRow* row = FindEpdCommand(glue_tokens[1]);
  if (!row) {
    std::printf("Unknown command: %s\n", glue_tokens[1].c_str());
    // An unknown name counts as handled, since the message has already told the user.
    return true;
  }
  std::printf("%s", row->more);
  return true;
}

bool Noop() { return true; }

}  // namespace

// Help lists the rows in this order, which is alphabetical by name. The words column counts the
// command itself and has to agree with the number a handler passes to EpdWordCountIs, so change
// both together. The array has a fixed size: one row too many does not compile, but one too few
// leaves a row of null pointers that Help would try to print, so EPD_COMMAND_COUNT must follow any
// change.
const EpdCommandRow kEpdCommands[EPD_COMMAND_COUNT] = {
    {"epdapgn", 2, "Append PGN game to <file>", Apgn,
     "epdapgn: Append PGN game to a file\n"
     "The game played so far, replayed from the standard starting position, is\n"
     "written in PGN with the seven roster tags (see epdstpv) and appended to the\n"
     "named file, which is created when it does not exist. One parameter: the file.\n"},
    {"epdbfix", 3, "Fix <file1> data for Folvex input <file2>", EpdFolvexFix,
     "epdbfix: Fix EPD data for Folvex\n"
     "Reads the EPD records of the first file and writes them to the second file in\n"
     "the form the Folvex program reads. Two parameters: the input and output files.\n"},
    {"epdcert", 1, "Display certain score for the current position", Cert,
     "epdcert: Display a certain score\n"
     "Tells whether the current position is certainly decided: illegal, checkmate,\n"
     "stalemate, a draw for lack of mating material, a mate in one, or a value found\n"
     "in the tablebase files of the tablebase directory (tbpath). The value follows\n"
     "as a centipawn evaluation. No parameters.\n"},
    {"epdcics", 3, "Slave to ICS at <hostname> and <portnumber>", Cics,
     "epdcics: Slave to an Internet chess server\n"
     "Would connect to a chess server at the host and port given and play under its\n"
     "direction. Two parameters: the host name and the port number. Not available.\n"},
    {"epdcomm", 2, "Slave to Tandor using <pipefile-basename>", EpdRefereeMode,
     "epdcomm: Slave to the Tandor referee\n"
     "Plays under a referee program that talks through the pair of pipe files named\n"
     "from the base name given. One parameter: the pipe file base name.\n"},
    {"epddpgn", 1, "Display game using PGN", Dpgn,
     "epddpgn: Display the game in PGN\n"
     "Prints the game played so far, replayed from the standard starting position,\n"
     "as PGN with the seven roster tags. No parameters.\n"},
    {"epddsml", 1, "Display SAN move list", Dsml,
     "epddsml: Display the SAN move list\n"
     "Prints how many legal moves the current position has, then the moves in SAN,\n"
     "sorted, on lines of at most 79 characters. No parameters.\n"},
    {"epddstr", 1, "Display PGN Seven Tag Roster", Dstr,
     "epddstr: Display the Seven Tag Roster\n"
     "Prints the seven PGN roster tag pairs (Event, Site, Date, Round, White, Black,\n"
     "Result) with the values set by epdstpv. No parameters.\n"},
    {"epddtpv", 2, "Display PGN tag pair <tag-name> value", Dtpv,
     "epddtpv: Display a PGN tag pair\n"
     "Prints the tag pair of one of the seven roster tags. One parameter: the tag\n"
     "name, spelt exactly as in the roster.\n"},
    {"epdenum", 4, "Enumerate to <depth> from <file1> to <file2>", EpdEnumerate,
     "epdenum: Enumerate positions\n"
     "For each EPD record of the first file, counts the positions reached to the\n"
     "given depth and writes the records with the counts to the second file. Three\n"
     "parameters: the depth, the input file and the output file.\n"},
    {"epdhelp", 1, "Display EPD glue command descriptions", Help,
     "epdhelp: Display the EPD glue commands\n"
     "Lists every EPD glue command with a one-line description, ten to a page,\n"
     "waiting for return between pages. No parameters.\n"},
    {"epdlink", 3, "Slave to Orvane at <hostname> and <portnumber>", Link,
     "epdlink: Slave to Orvane\n"
     "Would connect to the Orvane program at the host and port given and play under\n"
     "its direction. Two parameters: the host name and the port number. Not available.\n"},
    {"epdlpgn", 2, "Load PGN game from <file>", Lpgn,
     "epdlpgn: Load a PGN game\n"
     "Would load a game from the named PGN file as the current game. One parameter:\n"
     "the file. Not available.\n"},
    {"epdlrec", 3, "Load EPD record from <file> <line-number>", Lrec,
     "epdlrec: Load an EPD record\n"
     "Reads the record on the given line of the file (lines count from 1) and makes\n"
     "its position the current one, with the half-move clock of its hmvc operation\n"
     "(0 without) and the move number of its fmvn operation (1 without). A position\n"
     "the program cannot play is refused. Two parameters: the file and the line.\n"},
    {"epdmore", 2, "Display more help for <command>", More,
     "epdmore: Display more help\n"
     "Explains one EPD glue command in more words than epdhelp. One parameter: the\n"
     "command name.\n"},
    {"epdnoop", 1, "No operation", Noop,
     "epdnoop: No operation\n"
     "Does nothing; it takes no parameters.\n"},
    {"epdpfdn", 3, "Normalize EPD data from <file1> to <file2>", EpdNormalise,
     "epdpfdn: Normalize EPD data\n"
     "Reads the EPD records of the first file and writes them in normal form to the\n"
     "second file. Two parameters: the input and output files.\n"},
    {"epdpfdr", 3, "Repair EPD data from <file1> to <file2>", EpdRepair,
     "epdpfdr: Repair EPD data\n"
     "Reads the EPD records of the first file, repairs what can be repaired, and\n"
     "writes them to the second file. Two parameters: the input and output files.\n"},
    {"epdpfga", 3, "Analyze EPD data from <file1> to <file2>", EpdAnalyse,
     "epdpfga: Analyze EPD data\n"
     "Searches the position of each EPD record of the first file and writes the\n"
     "records with the analysis results to the second file. Two parameters: the\n"
     "input and output files.\n"},
    {"epdpflc", 2, "Locate mating cooks in result <file>", EpdLocateCooks,
     "epdpflc: Locate mating cooks\n"
     "Reads an analysis result file and reports the records whose analysis found a\n"
     "mate other than the one expected. One parameter: the result file.\n"},
    {"epdpfop", 4, "Purge EPD <opcode> from <file1> to <file2>", EpdPurge,
     "epdpfop: Purge an EPD opcode\n"
     "Copies the EPD records of the first file to the second file without the\n"
     "operations of the given opcode. Three parameters: the opcode, the input file\n"
     "and the output file.\n"},
    {"epdscor", 2, "Score benchmark EPD results from <file>", EpdScore,
     "epdscor: Score benchmark results\n"
     "Reads an analysis result file and reports how many records were solved. One\n"
     "parameter: the result file.\n"},
    {"epdshow", 1, "Show EPD four fields for the current position", Show,
     "epdshow: Show the EPD fields\n"
     "Prints the four EPD data fields of the current position: the placement, the\n"
     "side to move, the castling availability and the en-passant target. No\n"
     "parameters.\n"},
    {"epdspgn", 2, "Save PGN game to <file>", Spgn,
     "epdspgn: Save the PGN game\n"
     "Like epdapgn, but the named file is written afresh. One parameter: the file.\n"},
    {"epdstpv", 3, "Set PGN tag pair <tag-name> to <value>", Stpv,
     "epdstpv: Set a PGN tag pair\n"
     "Sets the value of one of the seven roster tags; each underscore of the value\n"
     "becomes a blank, since a parameter is one word. Two parameters: the tag name\n"
     "and the value.\n"},
    {"epdtest", 1, "EPD glue developer testing", Test,
     "epdtest: Developer testing\n"
     "Reserved for testing the glue during development. No parameters.\n"},
};
