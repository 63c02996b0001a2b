/*
 * Turns move text into legal moves and rewrites a record's move operands as SAN. Text is tried as
 * SAN first and then as coordinates, which are matched against the generated legal moves. The
 * repair works on a copy of the record that replaces the original only after each move operand has
 * decoded.
 */
#include "epdkit/epd_repair.h"

#include <cstring>

#include "epdkit/epd_san.h"

bool EPDDecodeMoveText(const EPDPosition& pos, const char* text, EPDMove& move) {
  if (EPDDecodeSan(pos, text, move)) return true;
  const size_t length = std::strlen(text);
  if (length < 4 || length > 5) return false;
  auto square = [](const char* p) {
    return p[0] >= 'a' && p[0] <= 'h' && p[1] >= '1' && p[1] <= '8' ? 8 * (p[1] - '1') + (p[0] - 'a') : -1;
  };
  const int from = square(text), to = square(text + 2);
  if (from < 0 || to < 0) return false;
  int promotion = 0;
  if (length == 5) {
    const char* letter = std::strchr("nbrq", text[4]);
    if (!letter || !text[4]) return false;
    promotion = static_cast<int>(letter - "nbrq") + EPD_KNIGHT;
  }
  EPDMoveList list;
  EPDGenerateLegal(pos, list);
  for (int i = 0; i < list.count; i++) {
    const EPDMove& m = list.moves[i];
    // The promotion must agree both ways: "e7e8" does not match a promoting move, nor "e2e4q" a
    // plain one.
    if (m.from == from && m.to == to && (m.promotion ? EPDKindOf(m.promotion) : 0) == promotion) {
      move = m;
      return true;
    }
  }
  return false;
}

bool EPDRepairMoves(EPDRecord& record) {
  EPDRecord repaired = record;
  for (EPDOperation& op : repaired.operations) {
    const bool single = op.opcode == "am" || op.opcode == "bm" || op.opcode == "pm" || op.opcode == "sm";
    const bool line = op.opcode == "pv" || op.opcode == "sv";
    if (!single && !line) continue;
    // Each operation starts again from the record's position. Operands of am, bm, pm and sm are
    // alternatives there, while those of pv and sv follow one another.
    EPDPosition pos = repaired.position;
    for (EPDOperand& operand : op.operands) {
      EPDMove move;
      if (!EPDDecodeMoveText(pos, operand.text.c_str(), move)) return false;
      // SAN depends on the position before the move, so encoding must precede EPDExecute.
      operand.text = EPDEncodeSan(pos, move);
      operand.quoted = false;
      if (line) EPDExecute(pos, move);
    }
  }
  record = std::move(repaired);
  return true;
}
