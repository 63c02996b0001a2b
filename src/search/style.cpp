/*
 * Holds the selected style and converts between style constants and their names.
 */
#include "search/style.h"

#include <cstring>

int search_style = STYLE_CLASSIC;

const char* SearchStyleName(int style) { return style == STYLE_MODERN ? "modern" : "classic"; }

// The match is exact, so "Modern" gives -1.
int SearchStyleFromName(const char* name) {
  if (!std::strcmp(name, "classic")) return STYLE_CLASSIC;
  if (!std::strcmp(name, "modern")) return STYLE_MODERN;
  return -1;
}
