// The budget of a search and the rule that stops it.
#pragma once

#include "search/limits.h"
#include "search/worker.h"

// Stop-rule variants.
constexpr int TIME_CHECK_ROOT = 1;      // between root moves
constexpr int TIME_CHECK_INTERIOR = 0;  // inside the tree

// The budget of a search of the given kind within limits, in hundredths of a second.
struct TimeBudget {
  int target;
  int hard_limit;
};
// obvious: the best root move looks easy (only said in the log line).
TimeBudget AllocateTime(const SearchLimits& limits, int search_kind, bool obvious);
// 1 when the search of the first worker should stop now, 0 to go on.
int TimeUp(Worker& w, int variant);
// At a check of the interior search: 1 when the node limit is reached; otherwise
// the next check is brought forward to the node where it would be.
int NodeLimitReached(Worker& w);
// After an iteration of the program's own move: true when the search ends there
// (the classic rule: the target is spent).
bool TargetSpent(Worker& w, int value);

// Parts the clock rules of both styles share. KeepChecksClose keeps the interior
// checks about CheckGap apart; ReportProgress gives the reporter its progress
// line; FrontEndDeadline is the elapsed time a front end's clock allows at most.
void KeepChecksClose(Worker& w, int variant);
void ReportProgress(Worker& w, int elapsed);
int FrontEndDeadline(int own_clock);

// Hundredths wanted between two clock checks of the search: a second for a long
// target, down to a hundredth for the shortest (the autoplayer always a tenth).
int CheckGap();
