/*
 * Turns the first worker line into text, puts its moves into the transposition table and fills in
 * root reports. Both walks along the line start from the root position, test each move before
 * making it and stop at the first that does not fit. They then take back exactly the moves made,
 * last one first, so the position is the root again on return.
 */
#include "search/root_line.h"

#include <cstdio>
#include <cstring>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_out.h"
#include "eval/evaluate.h"
#include "platform/output.h"
#include "search/control.h"
#include "search/threads.h"
#include "search/transposition.h"

int DisplayScore(const SearchLimits& limits, int score) {
  return (limits.analysis && root_side == BLACK) ? -score : score;
}

namespace {

// Out must be a buffer of LINE_TEXT_SIZE bytes; text that does not fit is cut off at its end.
void Append(char* out, const char* piece) {
  const size_t used = std::strlen(out);
  std::snprintf(out + used, LINE_TEXT_SIZE - used, "%s", piece);
}

// Keeps moves read from the table from running round a repetition until the line is full.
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

void BuildRootLineText(Worker& w, Side side, bool extend, bool store, char* out) {
  Position& pos = w.pos;
  LineRecord& line = w.principal_line[1];
  out[0] = '\0';
  int to_move = side;
  int made = 0;
  for (int ply = 1; ply <= line.line_end; ply++) {
    const Move move = line.path[ply];
    if (!IsMoveValid(pos, ply, to_move, move)) {
      if (store) ReportBogusMove(ply, move);
      break;
    }
    Append(out, " ");
    Append(out, FormatMoveAt(pos, ply, move, to_move));
    if (store) TransStoreMoveOnly(pos.hash_key, to_move, move);
    DoMove(pos, ply, move, to_move);
    made = ply;
    to_move = !to_move;
  }
  // Only when every move was made does the position stand at the line's end, where its key can be
  // looked up. The moves found are added to the line itself, not just to the text.
  if (extend && line.line_source == 1 && made == line.line_end) {
    for (int slot = made + 1; slot <= MAXPLY; slot++) {
      const Move move = TransLookupMove(pos.hash_key, to_move);
      if (move == 0 || !IsMoveValid(pos, slot, to_move, move) || OccursBefore(line, slot, move)) break;
      line.path[slot] = move;
      line.line_end = static_cast<uint8_t>(slot);
      Append(out, " ");
      Append(out, FormatMoveAt(pos, slot, move, to_move));
      DoMove(pos, slot, move, to_move);
      made = slot;
      to_move = !to_move;
    }
  }
  if (line.line_source == 1) Append(out, " <HT>");
  if (line.line_source == 2) Append(out, " <EGTB>");
  // After the last move to_move names the opponent of the side that made it, so it flips before
  // each move is taken back.
  for (int ply = made; ply >= 1; ply--) {
    to_move = !to_move;
    UndoMove(pos, ply, line.path[ply], to_move);
  }
}

void StoreRootLine(Worker& w, Side side) {
  Position& pos = w.pos;
  const LineRecord& line = w.principal_line[1];
  int to_move = side;
  int made = 0;
  for (int ply = 1; ply <= line.line_end; ply++) {
    const Move move = line.path[ply];
    if (IsMoveValid(pos, ply, to_move, move)) {
      // The entry belongs to the position the move is played from, so it is stored before DoMove
      // changes the key.
      TransStoreMoveOnly(pos.hash_key, to_move, move);
    } else {
      ReportBogusMove(ply, move);
      break;
    }
    DoMove(pos, ply, move, to_move);
    made = ply;
    to_move = !to_move;
  }
  for (int ply = made; ply >= 1; ply--) {
    to_move = !to_move;
    UndoMove(pos, ply, line.path[ply], to_move);
  }
}

// The report points to the worker's own line and to the caller's text, so both must stay unchanged
// while it is read. Shown starts as true; ReportNewBest replaces it.
RootReport RootReportOf(Worker& w, int value, Side side, int bound, Move move, const char* text) {
  return RootReport{w.current_iteration,
                    SearchElapsed(),
                    value,
                    DisplayScore(*w.limits, value),
                    SearchNodes(),
                    w.selective_depth,
                    side,
                    &w.principal_line[1],
                    move,
                    bound,
                    text,
                    TableUsedPermille(side),
                    true,
                    w.lines.shown > 1 ? 1 : 0};
}
