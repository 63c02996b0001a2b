/*
 * Turns the search's lines and scores into text and feeds lines back to the table.
 * BuildRootLineText and StoreRootLine play principal_line[1] out on the real board, since a move
 * can be checked and spelled only in its own position, and then unwind it. Both therefore need the
 * root position on the board when called, and leave it there. The printing functions write a log
 * line and send the same news as commentary; last_line_text carries the latest line between them.
 */
#include "search/search_output.h"

#include <cstdio>
#include <cstring>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "eval/score.h"
#include "platform/output.h"
#include "platform/time_text.h"
#include "search/commentary.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/statistics.h"
#include "search/transposition.h"

char last_line_text[LINE_TEXT_SIZE] = "";
int kibitz_level = 0;
int whisper_level = 0;

int DisplayScore(int score) { return (analysis_active && root_side == BLACK) ? -score : score; }

uint64_t SearchNodes() { return nodes_full + nodes_quiescence; }

void PrintWrappedLine(const char* text) {
  const char* rest = text;
  // Each cut removes at least 35 characters, so the loop ends; a tail without a later blank is
  // printed whole, even if it is longer.
  while (std::strlen(rest) > 34) {
    const char* cut = std::strchr(rest + 34, ' ');
    if (!cut) break;
    LogPrint(2, "%.*s\n", static_cast<int>(cut - rest), rest);
    LogPrint(2, "                                      ");
    // The blank is the cut itself: the next piece starts in the variation column.
    rest = cut + 1;
  }
  LogPrint(2, "%s\n", rest);
}

namespace {

// The limit is LINE_TEXT_SIZE whatever out really is, so out must be a buffer of that size; text
// that does not fit is cut off.
void Append(char* out, const char* piece) {
  const size_t used = std::strlen(out);
  std::snprintf(out + used, LINE_TEXT_SIZE - used, "%s", piece);
}

// Keeps the table from leading the line round in circles: if both sides shuffle a knight out and
// back, the fifth move equals the first and the extension stops.
bool OccursBefore(const LineRecord& line, int slot, Move move) {
  for (int i = 1; i < slot; i++)
    if (line.path[i] == move) return true;
  return false;
}

}  // namespace

void ReportBogusMove(int ply, Move move) {
  // The move is not valid where it stands, so it is spelled out without being made.
  LogPrint(0, "\ninstalling bogus move...ply=%d\n", ply);
  LogPrint(0, "installing %s\n", FormatMoveLong(move));
}

void BuildRootLineText(Side side, bool extend, bool store, char* out) {
  LineRecord& line = principal_line[1];
  out[0] = '\0';
  int to_move = side;
  int made = 0;
  for (int ply = 1; ply <= line.line_end; ply++) {
    const Move move = line.path[ply];
    if (!IsMoveValid(ply, to_move, move)) {
      if (store) ReportBogusMove(ply, move);
      break;
    }
    Append(out, " ");
    Append(out, FormatMoveAt(ply, move, to_move));
    // Stored before the move is made, so that the entry belongs to the position it is played from.
    if (store) TransStoreMoveOnly(to_move, move);
    DoMove(ply, move, to_move);
    made = ply;
    to_move = !to_move;
  }
  // Runs only if the whole line proved valid. The moves found are written into principal_line[1]
  // itself, not just into the text.
  if (extend && line.line_source == 1 && made == line.line_end) {
    for (int slot = made + 1; slot <= MAXPLY; slot++) {
      const Move move = TransLookupMove(to_move);
      if (move == 0 || !IsMoveValid(slot, to_move, move) || OccursBefore(line, slot, move)) break;
      line.path[slot] = move;
      line.line_end = static_cast<uint8_t>(slot);
      Append(out, " ");
      Append(out, FormatMoveAt(slot, move, to_move));
      DoMove(slot, move, to_move);
      made = slot;
      to_move = !to_move;
    }
  }
  if (line.line_source == 1) Append(out, " <HT>");
  if (line.line_source == 2) Append(out, " <EGTB>");
  // Last move first; to_move is flipped before each undo because it names the side to move next,
  // not the one that just moved.
  for (int ply = made; ply >= 1; ply--) {
    to_move = !to_move;
    UndoMove(ply, line.path[ply], to_move);
  }
}

void StoreRootLine(Side side) {
  const LineRecord& line = principal_line[1];
  int to_move = side;
  int made = 0;
  for (int ply = 1; ply <= line.line_end; ply++) {
    const Move move = line.path[ply];
    if (IsMoveValid(ply, to_move, move)) {
      TransStoreMoveOnly(to_move, move);
    } else {
      ReportBogusMove(ply, move);
      break;
    }
    DoMove(ply, move, to_move);
    made = ply;
    to_move = !to_move;
  }
  for (int ply = made; ply >= 1; ply--) {
    to_move = !to_move;
    UndoMove(ply, line.path[ply], to_move);
  }
}

void PrintFailLow(Side side, int value) {
  const uint32_t elapsed = SearchElapsed();
  LogPrint(2, "               %2i   %s      --   ", current_iteration, FormatTime(elapsed));
  if (xboard_mode && analysis_active) LogPrint(0, "--\n");
  // No move beat alpha, so the head of the root list is named. The text goes into a local buffer,
  // which leaves last_line_text with the last real line.
  const char* san = FormatMoveAt(1, move_list_start[1][0], side);
  LogPrint(2, " %s\n", san);
  char text[LINE_TEXT_SIZE];
  std::snprintf(text, sizeof text, " %s", san);
  PrintCommentary(COMMENT_FAIL_LOW, current_iteration, static_cast<int>(elapsed), DisplayScore(value),
                  static_cast<unsigned int>(SearchNodes()), 1, text);
}

void PrintIterationEnd(int value) {
  const uint32_t elapsed = SearchElapsed();
  PrintCommentary(COMMENT_ITERATION, current_iteration, static_cast<int>(elapsed), DisplayScore(value),
                  static_cast<unsigned int>(SearchNodes()), 0, last_line_text);
  LogPrint(3, "               %2i-> %s%s   ", current_iteration, FormatTime(elapsed), FormatScoreWide(value));
  PrintWrappedLine(last_line_text);
}
