/*
 * Turns search events into log lines, server commentary and the "post" line. NewBest, FailHigh,
 * FailLow and IterationEnds each print through LogPrint and hand the same figures to Commentary,
 * which picks what kibitz_level or whisper_level allows and then calls ThinkingLine, so a subclass
 * can replace that last line alone. CurrentMove and Progress bypass LogPrint and redraw one status
 * line on stdout. The latest line text is left in last_line_text.
 */
#include "driver/console_report.h"

#include <cstdio>
#include <cstring>

#include "board/notation_out.h"
#include "driver/activity.h"
#include "driver/globals.h"
#include "eval/score.h"
#include "platform/output.h"
#include "platform/time_text.h"

// Levels add up: 1 gives mates, 2 the move's statistics, 3 its variation, 4 free text, 5 finished
// iterations, 6 new best lines. At 0 Commentary prints none of these.
int kibitz_level = 0;
int whisper_level = 0;

namespace {

// A search this small says too little to be worth a comment line.
constexpr unsigned int kSmallSearchNodes = 5001;

constexpr const char* kHeader = "              depth   time   score    variation\n";

// Longer text is cut to LINE_TEXT_SIZE - 1 characters and still terminated. The text must not lie
// inside last_line_text, because snprintf's source and target may not overlap.
void KeepLineText(const char* text) { std::snprintf(last_line_text, LINE_TEXT_SIZE, "%s", text); }

}  // namespace

void PrintWrappedLine(const char* text) {
  const char* rest = text;
  // The length test keeps rest + 34 inside the string for strchr. A text of 34 characters goes out
  // whole, and so does a longer one with no blank from there on.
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

void ConsoleReporter::SearchStarts(int first) {
  LogPrint(2, "              depth   time   score    variation (%d)\n", first);
}

void ConsoleReporter::NoMoves() {
  LogPrint(2, "%s", kHeader);
  LogPrint(0, "                                      (no moves)\n");
}

void ConsoleReporter::OnlyMove(Move, const char* san) {
  LogPrint(2, "%s", kHeader);
  const int level = (analysis_active && xboard_form_) ? 0 : 2;
  LogPrint(level, "                       (only move)   ");
  LogPrint(level, " %s\n", san);
}

void ConsoleReporter::NewBest(const RootReport& r) {
  // Kept before the test of shown, so last_line_text also follows lines that are not printed.
  KeepLineText(r.text);
  if (!r.shown) return;
  LogPrint(2, "               %2i   %s%s   ", r.depth, FormatTime(r.elapsed), FormatScoreWide(r.score));
  PrintWrappedLine(r.text);
  Commentary(COMMENT_NEW_BEST, r.depth, static_cast<int>(r.elapsed), r.shown_score,
             static_cast<unsigned int>(r.nodes), 0, r.text);
}

void ConsoleReporter::FailHigh(const RootReport& r) {
  LogPrint(2, "               %2i   %s      ++   ", r.depth, FormatTime(r.elapsed));
  // In xboard analysis this mark ends the line, so the variation starts on a line of its own.
  if (xboard_form_ && analysis_active) LogPrint(2, "++\n");
  LogPrint(2, "%s\n", r.text);
  KeepLineText(r.text);
  // Flag -1 makes Commentary print the score as a bound with "<re-searching>"; NewBest passes 0
  // for a settled score.
  Commentary(COMMENT_NEW_BEST, r.depth, static_cast<int>(r.elapsed), r.shown_score,
             static_cast<unsigned int>(r.nodes), -1, r.text);
}

// Leaves last_line_text alone, so the line kept before survives a fail low.
void ConsoleReporter::FailLow(const RootReport& r) {
  LogPrint(2, "               %2i   %s      --   ", r.depth, FormatTime(r.elapsed));
  if (xboard_form_ && analysis_active) LogPrint(0, "--\n");
  LogPrint(2, "%s\n", r.text);
  Commentary(COMMENT_FAIL_LOW, r.depth, static_cast<int>(r.elapsed), r.shown_score,
             static_cast<unsigned int>(r.nodes), 1, r.text);
}

void ConsoleReporter::IterationEnds(const RootReport& r) {
  // Rank 0 is a lone line and rank 1 the first of several; lower ranked lines must not overwrite
  // the kept text.
  if (r.rank <= 1) KeepLineText(r.text);
  Commentary(COMMENT_ITERATION, r.depth, static_cast<int>(r.elapsed), r.shown_score,
             static_cast<unsigned int>(r.nodes), 0, r.text);
  LogPrint(3, "               %2i-> %s%s   ", r.depth, FormatTime(r.elapsed), FormatScoreWide(r.score));
  if (!r.rank) {
    PrintWrappedLine(r.text);
    return;
  }
  // One of several lines: its rank leads it.
  char ranked[LINE_TEXT_SIZE + 16];
  // The rank counts towards the wrapping column, as it is part of the text that PrintWrappedLine
  // measures.
  std::snprintf(ranked, sizeof ranked, "%d.%s", r.rank, r.text);
  PrintWrappedLine(ranked);
}

void ConsoleReporter::CurrentMove(const CurrentMoveReport& r) {
  if (verbose_level != 9) return;
  char counter[32];
  std::snprintf(counter, sizeof counter, "%d/%d", r.number, r.count);
  std::printf("               %2i   %s %7s   ", r.depth, FormatTime(r.elapsed), counter);
  // The carriage return lets the next status line overwrite this one, and the trailing blanks wipe
  // the end of a longer move. With no newline, the flush is what makes it appear.
  std::printf(" %s      \r", FormatMoveAt(*r.root, 1, r.move, r.side));
  std::fflush(stdout);
}

void ConsoleReporter::Progress(int depth, uint32_t elapsed) {
  if (verbose_level < 9) return;
  std::printf("               %2i   %s\r", depth, FormatTime(elapsed));
  std::fflush(stdout);
}

void ConsoleReporter::Notice(const char* text) { LogPrint(0, "%s\n", text); }

void ConsoleReporter::Commentary(int type, int depth, int time, int value, unsigned int nodes, int flag,
                                 const char* text) {
  // Returning here also suppresses ThinkingLine, which is called only at the end.
  if (puzzle_active) return;
  // Only the front ends that show a bound hear of a fail low.
  if (type == COMMENT_FAIL_LOW && !ShowsBounds()) return;
  char prefix[TAG_SIZE + 32];
  if (channel_number && channel_label[0]) {
    std::snprintf(prefix, sizeof prefix, "tell %d (%s) ", channel_number, channel_label);
  } else if (channel_number) {
    std::snprintf(prefix, sizeof prefix, "tell %d", channel_number);
  } else {
    std::snprintf(prefix, sizeof prefix, "whisper");
  }
  // 5000 nodes still count as small, 5001 do not. Mates, free text, the statistics line and
  // ThinkingLine ignore this.
  const bool small = nodes < kSmallSearchNodes;
  const char* star = server_form_ ? "*" : "";
  const int k = kibitz_level;
  const int w = whisper_level;

  // Kibitzing takes precedence: a whisper goes out only when the kibitz level is too low for the
  // line.
  auto line_of_pv = [&]() {
    if (k >= 3 && !small) std::printf("%skibitz pv:%s\n", star, text);
    else if (w >= 3 && !small) std::printf("%s%s pv:%s\n", star, prefix, text);
  };

  switch (type) {
    case COMMENT_MATE:
      if (k >= 1 && value > 0) std::printf("%skibitz mate in %d moves.\n\n", star, value);
      else if (w >= 1 && value > 0) std::printf("%s%s mate in %d moves.\n\n", star, prefix, value);
      if (k >= 1 && value < 0) std::printf("%s%s mated in %d moves.\n\n", star, prefix, -value);
      break;
    case COMMENT_MOVE: {
      // Time is in hundredths of a second: 500000 nodes in 250 give 200000 a second. The product
      // needs 64 bits, since 32 would overflow above 42949672 nodes. A zero time yields the node
      // count itself and avoids the division.
      const int nps =
          time ? static_cast<int>(static_cast<uint64_t>(nodes) * 100 / static_cast<unsigned int>(time))
               : static_cast<int>(nodes);
      if (k >= 2) {
        // For this type flag carries the cpu percentage, not a bound.
        std::printf("%skibitz depth %d; score %s; nodes %u; nps %d; cpu %d%%\n", star, depth,
                    FormatScore(value), nodes, nps, flag);
      } else if (w >= 2) {
        std::printf("%s%s depth %d; score %s; nodes %u; nps %d; cpu %d%%\n", star, prefix, depth,
                    FormatScore(value), nodes, nps, flag);
      }
      line_of_pv();
      break;
    }
    case COMMENT_LINE: line_of_pv(); break;
    case COMMENT_TEXT:
      if (k >= 4) std::printf("%skibitz %s\n", star, text);
      else if (w >= 4) std::printf("%s%s %s\n", star, prefix, text);
      break;
    case COMMENT_ITERATION:
      if (k >= 5 && !small) {
        std::printf("%skibitz d%d-> %s", star, depth, FormatTimeShort(static_cast<uint32_t>(time)));
        std::printf(" %s %s\n", FormatScore(value), text);
      } else if (w >= 5 && !small) {
        std::printf("%s%s d%d-> %s", star, prefix, depth, FormatTimeShort(static_cast<uint32_t>(time)));
        std::printf(" %s %s\n", FormatScore(value), text);
      }
      break;
    case COMMENT_NEW_BEST:
      if ((k >= 6 || w >= 6) && !small) {
        const char* head = k >= 6 ? "kibitz" : prefix;
        std::printf("%s%s d%d+ %s", star, head, depth, FormatTimeShort(static_cast<uint32_t>(time)));
        if (flag) std::printf(" >(%s) %s <re-searching>\n", FormatScore(value), text);
        else std::printf(" %s %s\n", FormatScore(value), text);
      }
      break;
    // A fail low has no commentary of its own and passes through here to ThinkingLine.
    default: break;
  }
  ThinkingLine(type, depth, time, value, nodes, flag, text);
  std::fflush(stdout);
}

void ConsoleReporter::ThinkingLine(int, int depth, int time, int value, unsigned int nodes, int,
                                   const char* text) {
  if (!post_mode) return;
  const char* shown = text;
  // The length test keeps text + 10 within the string; a shorter book text is shown whole.
  if (std::strstr(text, "book") && std::strlen(text) > 10) shown = text + 10;
  // The division drops the last digit towards zero: 157 prints as 15, -157 as -15.
  std::printf("\t%2d  %5d %7d %6u %s\n", depth, value / 10, time, nodes, shown);
}

ConsoleReporter& TheConsoleReporter() {
  // Built on the first call and shared by every caller, so a form set through SetForm persists.
  static ConsoleReporter console;
  return console;
}
