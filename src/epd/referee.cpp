/*
 * Plays a game under the orders of a referee that exchanges lines with the program through two
 * files. RefereeLoop signs on, then reads and decodes one record at a time, checks its refcom word
 * and hands it to RefereeHandler, whose reply, if there is one, goes back out. The program's
 * board, the toolkit's glue_position and the game records must stay in step: "reset" starts them
 * afresh and PlayBoth advances them together. EpdRefereeMode puts the user's own game aside for
 * the session and brings it back at the end.
 */
#include "epd/referee.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "board/game.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "board/setup.h"
#include "driver/activity.h"
#include "driver/game_record.h"
#include "driver/ponder.h"
#include "epd/bridge.h"
#include "epd/command_list.h"
#include "epd/search_bridge.h"
#include "epdkit/epd_fatal.h"
#include "epdkit/epd_san.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/transposition.h"

namespace {

// How long the loop waits for the referee's next line before it gives up.
constexpr int kRefereeSilenceSeconds = 60;

// Process 1234 turns "h%05hd.pml" into h01234.pml. The name is the same on each call in one
// process, which lets EndRefereeGame remove the file that "reset" opened.
std::string ProcessName(const char* pattern) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, static_cast<short>(getpid()));
  return name;
}

// The game record and toolkit game of referee mode end together.
void EndRefereeGame() {
  // This runs on "reset", "conclude" and "disconnect" and once more when the mode ends, so both
  // pointers are tested and then cleared to make a repeat harmless.
  if (game_record_file) std::fclose(game_record_file);
  game_record_file = nullptr;
  std::remove(ProcessName("h%05hd.pml").c_str());
  if (glue_game) EPDGameRelease(glue_game);
  glue_game = nullptr;
}

// Drops the principal line kept from an earlier search, which need not fit the position now on the
// board.
void EmptyLastLine() {
  last_line.line_end = 0;
  last_line.line_depth = 0;
}

// The program's move as the toolkit's legal move; false when it is not one.
bool KitMove(Move m, EPDMove& move) {
  // Indexed by the program's piece code, whose order differs from the toolkit's: code 3 is a king
  // here and code 5 a bishop. Codes 0 and 4 stand for no piece.
  static constexpr int kKitKind[8] = {EPD_EMPTY, EPD_PAWN,   EPD_KNIGHT, EPD_KING,
                                      EPD_EMPTY, EPD_BISHOP, EPD_ROOK,   EPD_QUEEN};
  EPDMoveList list;
  EPDGenerateLegal(glue_position, list);
  for (int i = 0; i < list.count; i++) {
    const EPDMove& k = list.moves[i];
    // Promotions are compared by kind, without colour: a black queen has man code 13, and 13 & 7
    // gives 5, EPD_QUEEN. A move without promotion gives 0 on both sides.
    if (k.from == From(m) && k.to == To(m) &&
        (k.promotion ? EPDKindOf(k.promotion) : 0) == (Promote(m) ? kKitKind[Promote(m)] : 0)) {
      move = k;
      return true;
    }
  }
  return false;
}

// Plays a move on the program's board and game record and in the toolkit.
void PlayBoth(Move m, const EPDMove& move, const std::string& san) {
  // The slot is written first, while the move number and side still belong to the mover. The
  // number rises only when White (1) is to move again, so White's first move and Black's answer
  // both carry number 1. The caller must have made san before this call, because the position
  // changes here.
  WriteGameSlot(full_move_number, side_to_move, san.c_str());
  PlayGameMove(BoardState, m, side_to_move);
  side_to_move = !side_to_move;
  if (side_to_move) full_move_number++;
  if (glue_game) EPDGameAppend(*glue_game, move);
  EPDExecuteUpdate(glue_position, move);
}

// The referee's supplied move; a move that is not legal here ends the loop.
bool PlaySupplied(const std::string& text, int& keep_going) {
  const Move m = ParseMove(text.c_str(), side_to_move, 1);
  EPDMove move;
  // ParseMove's zero result and a move missing from the toolkit's legal list are treated alike,
  // and neither board has been touched at this point.
  if (!m || !KitMove(m, move)) {
    std::printf("Referee move %s is not a legal move here; referee mode ends.\n", text.c_str());
    keep_going = 0;
    return false;
  }
  // The SAN is encoded while glue_position still stands before the move, since disambiguation
  // depends on that position.
  PlayBoth(m, move, EPDEncodeSan(glue_position, move));
  return true;
}

// A missing operation and a missing operand both give an empty string, which the callers take as
// "not supplied".
std::string Operand(const EPDRecord& record, const char* opcode, size_t index = 0) {
  const EPDOperation* op = EPDFindOperation(record, opcode);
  return op && op->operands.size() > index ? op->operands[index].text : std::string();
}

// Starts an outgoing record from the current toolkit position, with no operations left over.
void FieldsOnly(EPDRecord& reply) {
  reply.position = glue_position;
  reply.operations.clear();
}

}  // namespace

// The return value tells whether reply is to be sent; only "respond" gives true. Failures are
// signalled through keep_going instead.
bool RefereeHandler(const EPDRecord& record, EPDRecord& reply, int& keep_going) {
  const std::string word = Operand(record, "refcom");
  if (word == "reset") {
    EPDSetInitial(glue_position);
    ponder_enabled = 0;
    ponder_completed = 0;
    expected_reply = 0;
    EmptyLastLine();
    InitialPosition();
    WipeHashTables();
    side_to_move = 1;
    full_move_number = 1;
    // Must precede the fopen below, as it deletes the file of that same name, and the
    // EPDGameCreate, whose result overwrites glue_game.
    EndRefereeGame();
    ClearRecordedMoves();
    game_record_file = std::fopen(ProcessName("h%05hd.pml").c_str(), "w+");
    glue_game = EPDGameCreate();
    return false;
  }
  if (word == "execute") {
    const std::string sm = Operand(record, "sm");
    if (!sm.empty()) PlaySupplied(sm, keep_going);
    return false;
  }
  if (word == "respond") {
    const std::string sm = Operand(record, "sm");
    // On an illegal move keep_going is already 0, so no reply is built.
    if (!sm.empty() && !PlaySupplied(sm, keep_going)) return false;
    EPDMoveList list;
    EPDGenerateLegal(glue_position, list);
    // Taken after the referee's move but before the program's own, so the reply shows the position
    // in which its sm is to be played.
    FieldsOnly(reply);
    EPDSetOperation(reply, "refreq", "reply");
    // With no legal move the game is over, and the reply goes out without an sm.
    if (list.count == 0) return true;
    expected_reply = 0;
    EmptyLastLine();
    ply_state[1] = ply_state[0];
    // While this is set, EpdRunCommand refuses glue commands, so none can change the toolkit's
    // position during the search.
    think_active = 1;
    GlueSearch(side_to_move);
    think_active = 0;
    const Move m = last_line.path[1];
    EPDMove move;
    // The move's text is tried as SAN first, then its squares and promotion are matched against
    // the legal moves. A zero move skips both and ends the program, because the list above was not
    // empty.
    if (!m || !EPDDecodeSan(glue_position, FormatMove(m, side_to_move), move)) {
      if (!m || !KitMove(m, move)) EPDFatal("EPDExecuteUpdate: can't find move");
    }
    const std::string san = EPDEncodeSan(glue_position, move);
    EPDSetOperation(reply, "sm", san);
    PlayBoth(m, move, san);
    return true;
  }
  if (word == "inform") {
    const EPDOperation* ptp = EPDFindOperation(record, "ptp");
    if (!ptp || !glue_game) return false;
    // Operands are name and value pairs. With five operands only the first two pairs are used, and
    // the unpaired fifth is ignored; names outside the roster are skipped.
    for (size_t i = 0; i + 1 < ptp->operands.size(); i += 2) {
      const int index = EPDRosterIndex(ptp->operands[i].text.c_str());
      if (index >= 0) EPDGameSetTag(*glue_game, index, ptp->operands[i + 1].text);
    }
    // The text of the tag also sets the result that EPDGameToPgn prints last; any other text
    // leaves the result as it was.
    const std::string& result = glue_game->tags[EPDRosterIndex("Result")];
    if (result == "1-0") glue_game->result = EPD_RESULT_WHITE_WINS;
    else if (result == "0-1") glue_game->result = EPD_RESULT_BLACK_WINS;
    else if (result == "1/2-1/2") glue_game->result = EPD_RESULT_DRAWN;
    else if (result == "*" || result.empty()) glue_game->result = EPD_RESULT_UNDECIDED;
    return false;
  }
  if (word == "conclude") {
    bool ok = false;
    if (glue_game) {
      const std::string pgn = EPDGameToPgn(*glue_game);
      // Opened for appending, so several games concluded by one process collect in one file.
      if (std::FILE* file = std::fopen(ProcessName("c%05hd.pgn").c_str(), "a")) {
        ok = std::fputs(pgn.c_str(), file) >= 0;
        // fclose stands first in the condition so that the file is closed even after a failed
        // write, and its own failure counts too, since buffered text may only reach the disk here.
        ok = std::fclose(file) == 0 && ok;
      }
    }
    // Having no game to write counts as a failure as well and ends the loop.
    if (!ok) keep_going = 0;
    EndRefereeGame();
    return false;
  }
  if (word == "disconnect") {
    EndRefereeGame();
    return false;
  }
  // fault
  std::printf("EPDCommHandler: refcom fault\n");
  // Reached by the word "fault", which the loop lets through, as well as by unknown words.
  keep_going = 0;
  return false;
}

namespace {

// The next line of the referee's file, waiting for it to be written.
bool ReadRefereeLine(std::FILE* in, std::string& line) {
  line.clear();
  // The limit covers the whole line: characters that arrive do not extend it, and it is tested
  // only when there is nothing to read.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(kRefereeSilenceSeconds);
  for (;;) {
    const int c = std::fgetc(in);
    if (c == '\n') return true;
    if (c != EOF) {
      // Characters beyond 4095 are read but dropped, so an overlong line is cut and the next one
      // still starts at its proper place.
      if (line.size() < 4095) line += static_cast<char>(c);
      continue;
    }
    if (std::ferror(in) || std::chrono::steady_clock::now() > give_up) return false;
    // The end-of-file mark sticks to the stream; without clearing it, text appended later might
    // never be seen. The part of the line read so far is kept.
    std::clearerr(in);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool RefereeLoop(const std::string& base) {
  EPDSetInitial(glue_position);
  // Mode "a+" creates a missing file and keeps existing text, so either side may come first.
  std::FILE* out = std::fopen((base + ".pc0").c_str(), "a+");
  std::FILE* in = std::fopen((base + ".pc1").c_str(), "a+");
  bool ok = out && in;
  int keep_going = 1;
  if (ok) {
    EPDRecord sign_on;
    FieldsOnly(sign_on);
    EPDSetOperation(sign_on, "refreq", "sign_on");
    // Flushed at once, because the referee waits for this line in the file.
    ok = std::fprintf(out, "%s\n", EPDEncode(sign_on).c_str()) >= 0 && std::fflush(out) == 0;
    // Reading begins at the start of the file, so lines the referee wrote before this point are
    // handled too.
    std::rewind(in);
  }
  static constexpr const char* kWords[] = {"conclude", "disconnect", "execute", "fault",
                                           "inform",   "respond",    "reset"};
  std::string line;
  while (ok) {
    EPDRecord record;
    // Silence, a read error and an undecodable line all end the session as a failure.
    if (!ReadRefereeLine(in, line) || !EPDDecode(line.c_str(), record)) {
      ok = false;
      break;
    }
    const EPDOperation* refcom = EPDFindOperation(record, "refcom");
    const std::string word = refcom && !refcom->operands.empty() ? refcom->operands[0].text : "";
    bool known = false;
    for (const char* w : kWords) known |= word == w;
    if (!known) {
      ok = false;
      break;
    }
    EPDRecord reply;
    const bool has_reply = RefereeHandler(record, reply, keep_going);
    if (!keep_going) {
      ok = false;
      break;
    }
    if (has_reply && (std::fprintf(out, "%s\n", EPDEncode(reply).c_str()) < 0 || std::fflush(out) != 0))
      ok = false;
    // The only way out of the loop that leaves ok true.
    if (word == "disconnect") break;
  }
  if (out) std::fclose(out);
  if (in) std::fclose(in);
  return ok;
}

}  // namespace

bool EpdRefereeMode() {
  if (!EpdWordCountIs(2)) return false;
  std::printf("Tandor slave mode begin\n");
  std::fflush(stdout);
  SetAsideGameRecord();
  // Cleared after being kept, so that the EndRefereeGame inside "reset" cannot release the user's
  // game.
  EPDGame* const kept_game = glue_game;
  glue_game = nullptr;
  const bool ok = RefereeLoop(glue_tokens[1]);
  std::printf("Tandor slave mode end\n");
  // Must come before both restores, or it would close the user's game record and release the kept
  // game.
  EndRefereeGame();
  RestoreGameRecord();
  glue_game = kept_game;
  think_active = 0;
  return ok;
}
