// The search style: the default classic rules, or the modern pruning, reduction
// and ordering rules. Evaluation, time control, output and commands are shared.
#pragma once

constexpr int STYLE_CLASSIC = 0;
constexpr int STYLE_MODERN = 1;

// The style the next search uses; set by the style command (console and xboard
// mode). A UCI mode sets it through its option Style, with the same two names.
extern int search_style;

// The style's name ("classic" or "modern").
const char* SearchStyleName(int style);
// The style a name selects, or -1 for a name that is neither.
int SearchStyleFromName(const char* name);
