// EPD records: the four data fields of a position followed by operations, each
// an opcode with its operands and a closing semicolon:
//   rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 bm e5; id "open 1";
#pragma once

#include <string>
#include <vector>

#include "epdkit/epd_position.h"

struct EPDOperand {
  std::string text;
  bool quoted;  // a string operand, written between double quotes
};

struct EPDOperation {
  std::string opcode;
  std::vector<EPDOperand> operands;
};

struct EPDRecord {
  EPDPosition position;  // hmvc and fmvn are taken from those operations (0 and 1 without)
  std::vector<EPDOperation> operations;
};

// The opcodes of the EPD standard; any other well-formed mnemonic is kept as it stands.
bool EPDIsStandardOpcode(const std::string& opcode);

// Decodes one EPD line (a FEN line with its two counters is accepted too: the
// counters become hmvc and fmvn operations). False on any malformed field or
// operation, with the record then unspecified.
bool EPDDecode(const char* line, EPDRecord& record);

// The four data fields of a position: "rnbqkbnr/... w KQkq -".
std::string EPDEncodeFields(const EPDPosition& pos);
// The whole record: the fields, then " opcode operand ...;" for each operation.
std::string EPDEncode(const EPDRecord& record);

// The first operation with the opcode, or null.
const EPDOperation* EPDFindOperation(const EPDRecord& record, const char* opcode);
// Deletes the first operation with the opcode; false when there is none.
bool EPDDeleteOperation(EPDRecord& record, const char* opcode);
// Replaces every operation with the opcode by one with these operands, at the end.
void EPDSetOperation(EPDRecord& record, const char* opcode, const std::vector<EPDOperand>& operands);
// The same with a single unquoted operand.
void EPDSetOperation(EPDRecord& record, const char* opcode, const std::string& operand);
