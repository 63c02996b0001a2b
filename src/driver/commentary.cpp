/*
 * Reports one search event in two independent steps: a chat line gated by kibitz_level and
 * whisper_level, then a thinking line in the one format the front end uses. The event type decides
 * how value, flag and text are read. The chat levels are cumulative, so a higher level adds kinds
 * of line to those below it.
 */
#include "search/commentary.h"

#include <cstdio>
#include <cstring>

#include "driver/globals.h"
#include "driver/uci.h"
#include "driver/xboard2.h"
#include "eval/score.h"
#include "platform/time_text.h"
#include "search/search_state.h"

namespace {

// A search this small says too little to be worth a comment line.
constexpr unsigned int kSmallSearchNodes = 5001;

}  // namespace

void PrintCommentary(int type, int depth, int time, int value, unsigned int nodes, int flag, const char* text) {
  if (puzzle_active) return;
  // Only the front ends that show a bound hear of a fail low.
  if (type == COMMENT_FAIL_LOW && !uci_mode && !(post_mode && xboard_protocol >= 2)) return;
  char prefix[TAG_SIZE + 32];
  if (channel_number && channel_label[0]) {
    std::snprintf(prefix, sizeof prefix, "tell %d (%s) ", channel_number, channel_label);
  } else if (channel_number) {
    std::snprintf(prefix, sizeof prefix, "tell %d", channel_number);
  } else {
    std::snprintf(prefix, sizeof prefix, "whisper");
  }
  // At 5000 nodes or fewer the pv, iteration and new-best chat lines are dropped; mate, move and
  // text lines ignore this, as does the plain post line.
  const bool small = nodes < kSmallSearchNodes;
  const char* star = ics_mode ? "*" : "";
  const int k = kibitz_level;
  const int w = whisper_level;

  auto line_of_pv = [&]() {
    if (k >= 3 && !small) std::printf("%skibitz pv:%s\n", star, text);
    else if (w >= 3 && !small) std::printf("%s%s pv:%s\n", star, prefix, text);
  };

  switch (type) {
    case COMMENT_MATE:
      // Here value is a count of moves whose sign tells which side mates: 3 gives "mate in 3", -3
      // gives "mated in 3", and 0 prints nothing.
      if (k >= 1 && value > 0) std::printf("%skibitz mate in %d moves.\n\n", star, value);
      else if (w >= 1 && value > 0) std::printf("%s%s mate in %d moves.\n\n", star, prefix, value);
      if (k >= 1 && value < 0) std::printf("%s%s mated in %d moves.\n\n", star, prefix, -value);
      break;
    case COMMENT_MOVE: {
      // time is in hundredths, so 500000 nodes in 250 give 200000 a second. The product is widened
      // because nodes * 100 passes 32 bits above about 42.9 million nodes; a time of 0 reports the
      // node count itself.
      const int nps =
          time ? static_cast<int>(static_cast<uint64_t>(nodes) * 100 / static_cast<unsigned int>(time))
               : static_cast<int>(nodes);
      if (k >= 2) {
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
        // A nonzero flag shows the score as a lower bound that is being searched again.
        if (flag) std::printf(" >(%s) %s <re-searching>\n", FormatScore(value), text);
        else std::printf(" %s %s\n", FormatScore(value), text);
      }
      break;
    default: break;
  }
  if (uci_mode) {
    UciSearchInfo(type, depth, time, value, flag);
  } else if (post_mode && xboard_protocol >= 2) {
    Xboard2ThinkingLine(type, depth, time, value, flag, text);
  } else if (post_mode) {
    const char* shown = text;
    // The length test keeps the skip of ten characters inside the string.
    if (std::strstr(text, "book") && std::strlen(text) > 10) shown = text + 10;
    std::printf("\t%2d  %5d %7d %6u %s\n", depth, value / 10, time, nodes, shown);
  }
  // On a pipe stdout is fully buffered, so without the flush these lines would arrive late.
  std::fflush(stdout);
}
