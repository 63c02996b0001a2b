/*
 * Turns a score into text: plain pawns inside MATE_BOUND, a mate distance up to MATE, infinity
 * beyond it, with one renderer serving both widths.
 */
#include "eval/score.h"

#include <cstdio>

namespace {

// Both score renderings share the rules; only the widths differ.
const char* RenderScore(char* text, size_t size, int v, bool wide) {
  if (v < MATE_BOUND && v > -MATE_BOUND) {
    std::snprintf(text, size, wide ? "%8.3f" : "%+.3f", v / 1000.0);
  } else if (v == MATE - 2) {
    // The exact mates come before the ranges, which would print MATE - 2 as Mat01.
    std::snprintf(text, size, wide ? "    Mate" : "Mate");
  } else if (v == -(MATE - 1)) {
    std::snprintf(text, size, wide ? "   -Mate" : "-Mate");
  } else if (v >= MATE_BOUND && v <= MATE) {
    // Plies are halved into moves, rounding down: MATE - 6 gives Mat03, and -(MATE - 5) gives
    // -Mat02 below.
    std::snprintf(text, size, wide ? "   Mat%.2d" : "Mat%.2d", (MATE - v) / 2);
  } else if (v <= -MATE_BOUND && v >= -MATE) {
    std::snprintf(text, size, wide ? "  -Mat%.2d" : "-Mat%.2d", (MATE + v) / 2);
  } else if (v < -MATE) {
    std::snprintf(text, size, wide ? " -infnty" : "-infnty");
  } else {
    std::snprintf(text, size, wide ? " +infnty" : "+infnty");
  }
  return text;
}

}  // namespace

const char* FormatScore(int score) {
  static char text[32];
  return RenderScore(text, sizeof text, score, false);
}

const char* FormatScoreWide(int score) {
  static char text[32];
  return RenderScore(text, sizeof text, score, true);
}
