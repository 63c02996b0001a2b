/*
 * Keeps the one reporter that search output goes to, at first one whose methods do nothing, so
 * callers can report without testing for a null pointer.
 */
#include "search/report.h"

namespace {

// Says nothing: the reporter of a program that has installed none.
class SilentReporter : public SearchReporter {
 public:
  void SearchStarts(int) override {}
  void NoMoves() override {}
  void OnlyMove(Move, const char*) override {}
  void NewBest(const RootReport&) override {}
  void FailHigh(const RootReport&) override {}
  void FailLow(const RootReport&) override {}
  void IterationEnds(const RootReport&) override {}
  void CurrentMove(const CurrentMoveReport&) override {}
  void Progress(int, uint32_t) override {}
  void Commentary(int, int, int, int, unsigned int, int, const char*) override {}
  void Notice(const char*) override {}
};

SilentReporter silent;
SearchReporter* installed = &silent;

}  // namespace

SearchReporter& Reporter() { return *installed; }

// Null brings back the silent reporter, so installed never becomes null. Only the pointer is kept:
// the caller still owns the reporter and must keep it alive while it is installed.
void InstallReporter(SearchReporter* reporter) { installed = reporter ? reporter : &silent; }

void PrintCommentary(int type, int depth, int time, int value, unsigned int nodes, int flag, const char* text) {
  installed->Commentary(type, depth, time, value, nodes, flag, text);
}
