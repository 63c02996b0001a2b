// The glue commands that work on whole EPD files, record by record.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "board/position.h"
#include "driver/globals.h"
#include "driver/ponder.h"
#include "epd/bridge.h"
#include "epd/command_list.h"
#include "epd/file_commands.h"
#include "epd/search_bridge.h"
#include "epdkit/epd_fatal.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_repair.h"
#include "epdkit/epd_rules.h"
#include "epdkit/epd_san.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/replaced_file.h"
#include "platform/written_file.h"
#include "search/search_state.h"
#include "search/threads.h"

namespace {

// Runs the commands that take a whole EPD file one record at a time, and either write changed
// records to a second file or print a report. Files owns the input, the replacement output and the
// line count, and its destructor finishes the output on early returns too. Transform is the shared
// loop for commands that only edit a record; enumeration, analysis, cook finding and scoring have
// loops of their own. A line that does not decode ends the command with false. Analysis alone
// touches the program's board: each position goes in through glue_position, is searched, and is
// copied back to write out the line found.
constexpr size_t kLineLimit = 4095;

// The input and output of one command, closed on the way out. The output is
// written beside its target and put in its place at the end: a command that
// stops at a record it cannot complete keeps the records written before it, and
// a failed write is reported and leaves the old file as it was.
struct Files {
  std::FILE* in = nullptr;
  // Belongs to replaced, so it is not closed directly. Null means that there is no output or that
  // it has already been closed.
  std::FILE* out = nullptr;
  ReplacedFile replaced;
  std::string out_name;
  long number = 0;  // the line last read
  // Once set it stays set, and makes Close give up the replacement instead of putting it in place.
  bool write_failed = false;
  // Close does nothing the second time, so a command may call it first to learn the result. After
  // an early return this call is what puts the records written so far in place.
  ~Files() {
    if (in) std::fclose(in);
    Close();
  }
  // Opens the files; with loud set, a failure prints the "Can't open" line.
  bool Open(const std::string& input, const std::string& output, bool loud) {
    in = std::fopen(input.c_str(), "r");
    // The input is opened first, so a missing input file leaves the output target untouched.
    if (!in) {
      if (loud) ReportProblem("Can't open %s for reading\n", input.c_str());
      return false;
    }
    // An empty name marks a command that only reads: out stays null, Close succeeds at once, and
    // Write must not be called.
    if (output.empty()) return true;
    out = BeginReplacement(replaced, output.c_str());
    if (!out) {
      if (loud) ReportProblem("Can't open %s for writing\n", output.c_str());
      return false;
    }
    out_name = output;
    return true;
  }
  // The next line. A line longer than the limit is reported and skipped as a
  // whole, never split into two records. False at the end of the input.
  bool Next(std::string& line) {
    // Goes round again only after a line that was too long.
    for (;;) {
      line.clear();
      int c;
      bool any = false, too_long = false;
      // Overlong text is still read up to its line end, so the next call starts at a true line
      // start.
      while ((c = std::fgetc(in)) != EOF && c != '\n') {
        any = true;
        if (line.size() < kLineLimit) {
          line += static_cast<char>(c);
        } else {
          too_long = true;
        }
      }
      // Tells the end of the input from an empty line: both have no characters, but an empty line
      // stops at '\n' and is returned as an empty string.
      if (!any && c == EOF) return false;
      // Counted before the length test, so skipped lines count too and number remains the line
      // number in the file.
      number++;
      // Drops the carriage return of files with CR LF line ends, which would otherwise become part
      // of the record.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!too_long) return true;
      ReportProblem("Record %ld is longer than %zu characters; skipped.\n", number, kLineLimit);
    }
  }
  // Writes one record line; false when it failed, which the close reports.
  bool Write(const EPDRecord& record) {
    // Flushing after each record makes a full disk show at the record that hit it, so a long
    // analysis stops there and not at the end.
    if (std::fprintf(out, "%s\n", EPDEncode(record).c_str()) < 0 || std::fflush(out) != 0) write_failed = true;
    return !write_failed;
  }
  // Closes the output and tells whether everything reached the file.
  bool Close() {
    if (!out) return true;
    out = nullptr;
    if (!write_failed) return CloseWrittenFile(replaced, out_name.c_str());
    // Asked before the replacement is abandoned, which may change its state. With no temporary
    // file the target itself was being written, so the message cannot promise that it is
    // unchanged.
    const bool direct = replaced.temporary.empty();
    AbandonReplacement(replaced);
    if (direct) ReportProblem("unable to write %s.\n", out_name.c_str());
    else ReportProblem("unable to write %s; it is left as it was.\n", out_name.c_str());
    return false;
  }
};

// Decodes a record and takes its position with the counters of hmvc and fmvn.
bool DecodeLine(const std::string& line, EPDRecord& record) { return EPDDecode(line.c_str(), record); }

// The common form: the word count, the two files, then each record changed and written.
bool Transform(bool (*change)(EPDRecord&), int words, bool loud) {
  if (!EpdWordCountIs(words)) return false;
  Files files;
  // The two files are the last two words: words 1 and 2 of a three-word command, and 2 and 3 of a
  // four-word one, which leaves word 1 for the opcode.
  if (!files.Open(glue_tokens[words - 2], glue_tokens[words - 1], loud)) return false;
  std::string line;
  while (files.Next(line)) {
    EPDRecord record;
    // The tests run from left to right, so a record is written only after it was decoded and
    // changed. The first failure ends the whole command.
    if (!DecodeLine(line, record) || !change(record) || !files.Write(record)) return false;
  }
  // Closed here for the result, which the destructor would throw away.
  return files.Close();
}

// A missing operation and a missing operand both give an empty string, so callers need only one
// test.
std::string OperandOf(const EPDRecord& record, const char* opcode, size_t index = 0) {
  const EPDOperation* op = EPDFindOperation(record, opcode);
  return op && op->operands.size() > index ? op->operands[index].text : std::string();
}

// Compares the texts exactly, so "Nf3" does not match "Nf3+". A missing operation lists nothing.
bool Lists(const EPDOperation* op, const std::string& move) {
  if (!op) return false;
  for (const EPDOperand& operand : op->operands) {
    if (operand.text == move) return true;
  }
  return false;
}

// Kept outside the function because Transform takes a plain function pointer, and a lambda that
// captures cannot become one.
std::string purge_opcode;

}  // namespace

bool EpdNormalise() {
  // Changes nothing: the normal form comes from decoding the line and encoding it again.
  return Transform([](EPDRecord&) { return true; }, 3, false);
}

bool EpdRepair() {
  return Transform([](EPDRecord& r) { return EPDRepairMoves(r); }, 3, false);
}

bool EpdPurge() {
  // Runs before Transform checks the word count, hence the test of the size.
  purge_opcode = glue_tokens.size() > 1 ? glue_tokens[1] : "";
  return Transform(
      [](EPDRecord& r) {
        EPDDeleteOperation(r, purge_opcode.c_str());
        return true;
      },
      4, false);
}

bool EpdFolvexFix() {
  return Transform(
      [](EPDRecord& r) {
        std::vector<EPDOperation> kept;
        for (const char* opcode : {"ce", "pv"}) {
          // Copied, because op points into the operations that are replaced below. The result
          // holds ce and then pv, whatever their order was, and drops all others.
          if (const EPDOperation* op = EPDFindOperation(r, opcode)) kept.push_back(*op);
        }
        r.operations = std::move(kept);
        return true;
      },
      3, true);
}

bool EpdEnumerate() {
  if (!EpdWordCountIs(4)) return false;
  const std::string& depth_text = glue_tokens[1];
  // Checked before the files are opened, so a bad depth leaves the output file alone.
  if (depth_text.empty() || depth_text.size() > 2 ||
      depth_text.find_first_not_of("0123456789") != std::string::npos) {
    std::printf("The depth must be a number from 0 to 99.\n");
    return false;
  }
  const int depth = std::atoi(depth_text.c_str());
  Files files;
  if (!files.Open(glue_tokens[2], glue_tokens[3], false)) return false;
  std::string line;
  long total = 0;
  while (files.Next(line)) {
    EPDRecord record;
    if (!DecodeLine(line, record) || !EPDIsLegal(record.position)) return false;
    const std::time_t start = std::time(nullptr);
    const long count = static_cast<long>(EPDPerft(record.position, depth));
    total += count;
    EPDSetOperation(record, "acd", std::to_string(depth));
    EPDSetOperation(record, "acn", std::to_string(count));
    EPDSetOperation(record, "acs", std::to_string(static_cast<long>(std::time(nullptr) - start)));
    if (!files.Write(record)) return false;
  }
  // The total is printed only once the output is in place.
  if (!files.Close()) return false;
  std::printf("Enumeration to depth %ld totals %ld\n", static_cast<long>(depth), total);
  return true;
}

bool EpdAnalyse() {
  if (!EpdWordCountIs(3)) return false;
  Files files;
  if (!files.Open(glue_tokens[1], glue_tokens[2], true)) return false;
  std::string line;
  while (files.Next(line)) {
    EPDRecord record;
    if (!DecodeLine(line, record) || !EPDIsLegal(record.position)) return false;
    const std::string id = OperandOf(record, "id");
    std::printf("PFGA: EPD record: %ld", files.number);
    if (!id.empty()) std::printf("   ID: %s", id.c_str());
    std::printf("\n");
    if (log_stream) {
      std::fprintf(log_stream, "PFGA: EPD record: %ld", files.number);
      if (!id.empty()) std::fprintf(log_stream, "   ID: %s", id.c_str());
      std::fprintf(log_stream, "\n");
    }
    // A search can take long, so the progress line is pushed out before it starts.
    std::fflush(stdout);
    glue_position = record.position;
    CopyPositionFromKit();
    ply_state[1] = ply_state[0];
    ponder_enabled = 0;
    const std::time_t start = std::time(nullptr);
    const SearchResult result = GlueSearch(glue_position.active == EPD_WHITE ? 1 : 0);
    const int value = result.score;
    // Brings the searched root back into the toolkit, where the walk along the best line starts.
    CopyPositionToKit(0, side_to_move);
    // A search that ends within the same second measures 0 and is recorded as 1.
    auto at_least_one = [](long long v) { return std::to_string(v == 0 ? 1 : v); };
    EPDSetOperation(record, "acd", at_least_one(result.depth));
    EPDSetOperation(record, "acn", at_least_one(static_cast<long long>(result.nodes)));
    EPDSetOperation(record, "acs", at_least_one(static_cast<long long>(std::time(nullptr) - start)));
    EPDSetOperation(record, "ce", std::to_string(EpdCentipawns(value)));
    EPDDeleteOperation(record, "pm");
    // The new pv is appended further down without looking for an old one, so a record analysed
    // before would otherwise carry two.
    EPDDeleteOperation(record, "pv");
    std::vector<EPDOperand> pv;
    // A copy, since playing out the line must not move glue_position.
    EPDPosition walk = glue_position;
    const LineRecord& best = result.line;
    for (int ply = 1; ply <= best.line_end; ply++) {
      const Move m = best.path[ply];
      // Indexed by the program's piece number: 7 becomes EPD_QUEEN and 2 becomes EPD_KNIGHT. The
      // colour is added from the side to move in walk.
      static constexpr int kKitKind[8] = {EPD_EMPTY, EPD_PAWN,   EPD_KNIGHT, EPD_KING,
                                          EPD_EMPTY, EPD_BISHOP, EPD_ROOK,   EPD_QUEEN};
      // Only the squares and the promotion are known here; the other fields are zero until the
      // matching legal move replaces the whole entry.
      EPDMove move{static_cast<uint8_t>(From(m)),
                   static_cast<uint8_t>(To(m)),
                   0,
                   0,
                   static_cast<uint8_t>(Promote(m) ? EPDMan(walk.active, kKitKind[Promote(m)]) : 0),
                   0};
      EPDMoveList list;
      EPDGenerateLegal(walk, list);
      bool found = false;
      for (int i = 0; i < list.count && !found; i++) {
        if (EPDSameMove(list.moves[i], move)) {
          move = list.moves[i];
          found = true;
        }
      }
      if (!found) EPDFatal("EPDExecuteUpdate: can't find move");
      // SAN is made before the move is executed, since it describes the move from the position in
      // which it is played.
      pv.push_back({EPDEncodeSan(walk, move), false});
      EPDExecute(walk, move);
    }
    record.operations.push_back(EPDOperation{"pv", pv});
    if (!files.Write(record)) return false;
  }
  return files.Close();
}

bool EpdLocateCooks() {
  if (!EpdWordCountIs(2)) return false;
  Files files;
  if (!files.Open(glue_tokens[1], "", true)) return false;
  std::string line;
  while (files.Next(line)) {
    EPDRecord record;
    if (!DecodeLine(line, record)) return false;
    const std::string ce = OperandOf(record, "ce");
    const std::string move = OperandOf(record, "pv");
    const EPDOperation* bm = EPDFindOperation(record, "bm");
    // A cook needs a ce of 30720 or more, the mate range used by epdcert, and a first pv move that
    // bm does not list. With ce 32760, pv Qh7+ and bm Qg7+ the record is reported; were Qh7+ in bm
    // too, it would be passed over.
    if (ce.empty() || std::atol(ce.c_str()) <= 30719 || move.empty() || !bm || Lists(bm, move)) continue;
    std::printf("PFLC: record %ld:   cook: %s", files.number, move.c_str());
    if (const EPDOperation* id = EPDFindOperation(record, "id"); id && !id->operands.empty()) {
      std::printf("   ID: %s", id->operands[0].text.c_str());
    }
    std::printf("\n");
  }
  return true;
}

bool EpdScore() {
  if (!EpdWordCountIs(2)) return false;
  Files files;
  if (!files.Open(glue_tokens[1], "", false)) return false;
  // Sums of acd, acn and acs over all counted, solved and unsolved records,
  // and whether every counted record had each.
  struct Sums {
    long count = 0;
    long sum[3] = {0, 0, 0};
  } all, solved, unsolved;
  // One counted record without a value clears its flag, and that figure is then left out of all
  // the groups, because its mean would be too low.
  bool present[3] = {true, true, true};
  constexpr const char* kOpcodes[3] = {"acd", "acn", "acs"};
  std::string line;
  while (files.Next(line)) {
    EPDRecord record;
    if (!DecodeLine(line, record)) return false;
    const EPDOperation* am = EPDFindOperation(record, "am");
    const EPDOperation* bm = EPDFindOperation(record, "bm");
    std::string result;
    // The first of these opcodes that is present decides, even when it has no operand; the empty
    // result then leaves the record uncounted.
    for (const char* opcode : {"pv", "pm", "sv", "sm"}) {
      if (EPDFindOperation(record, opcode)) {
        result = OperandOf(record, opcode);
        break;
      }
    }
    if ((!am && !bm) || result.empty()) continue;
    // The move must be in bm if there is one, and must not be in am if there is one. With bm Nf3
    // Nc3 a result of Nc3 is solved; with am Qxb2 a result of Qxb2 is not.
    const bool good = (!bm || Lists(bm, result)) && (!am || !Lists(am, result));
    long values[3];
    for (int i = 0; i < 3; i++) {
      const EPDOperation* op = EPDFindOperation(record, kOpcodes[i]);
      if (!op || op->operands.empty()) present[i] = false;
      values[i] = op && !op->operands.empty() ? std::atol(op->operands[0].text.c_str()) : 0;
    }
    // Each record goes into the total and exactly one of the two groups, so solved and unsolved
    // add up to all.
    for (Sums* s : {&all, good ? &solved : &unsolved}) {
      s->count++;
      for (int i = 0; i < 3; i++) s->sum[i] += values[i];
    }
  }
  // Divides by the count, so it must be called only for a group that has records.
  auto means = [&](const Sums& s, const char* label) {
    for (int i = 0; i < 3; i++) {
      if (present[i]) {
        std::printf("%s %s: %ld   mean %s %s: %.2f\n", label, kOpcodes[i], s.sum[i], label, kOpcodes[i],
                    static_cast<double>(s.sum[i]) / static_cast<double>(s.count));
      }
    }
    // Nodes over seconds: 5000 nodes in 4 seconds give 1250.00 Hz. A time sum of 0 prints no line.
    if (present[1] && present[2] && s.sum[2] > 0) {
      std::printf("%s mean node frequency: %.2f Hz\n", label,
                  static_cast<double>(s.sum[1]) / static_cast<double>(s.sum[2]));
    }
  };
  std::printf("total: %ld\n", all.count);
  // Returns before the percentages, which divide by this count.
  if (all.count == 0) return true;
  means(all, "total");
  // Starting with 100.0 makes the division a floating one: 3 solved of 8 gives 37.50.
  std::printf("solve: %ld   solve percent: %.2f\n", solved.count, 100.0 * solved.count / all.count);
  if (solved.count > 0) means(solved, "solve");
  std::printf("unsol: %ld   unsol percent: %.2f\n", unsolved.count, 100.0 * unsolved.count / all.count);
  if (unsolved.count > 0) means(unsolved, "unsol");
  return true;
}
