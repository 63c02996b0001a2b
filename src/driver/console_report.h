// The console's report of a search, as the console, xboard protocol 1 and a
// chess server's interface program read it: the thinking lines at their
// verbosity levels (copied to the log), the kibitz and whisper commentary, and
// the "post" line. The protocol-2 and UCI reporters build on it: they keep its
// log text and replace its thinking line with their own.
#pragma once

#include "search/report.h"

// Commentary levels for a chess server (whispering shows the line text).
extern int kibitz_level;
extern int whisper_level;

class ConsoleReporter : public SearchReporter {
 public:
  void SearchStarts(int first) override;
  void NoMoves() override;
  void OnlyMove(Move move, const char* san) override;
  void NewBest(const RootReport& report) override;
  void FailHigh(const RootReport& report) override;
  void FailLow(const RootReport& report) override;
  void IterationEnds(const RootReport& report) override;
  void CurrentMove(const CurrentMoveReport& report) override;
  void Progress(int depth, uint32_t elapsed) override;
  void Commentary(int type, int depth, int time, int value, unsigned int nodes, int flag,
                  const char* text) override;
  void Notice(const char* text) override;
  // The text's form: an xboard front end's (marks around the analysis bounds) and
  // a chess server's (starred commentary). The xboard and ics commands set it.
  void SetForm(bool xboard, bool chess_server) {
    xboard_form_ = xboard;
    server_form_ = chess_server;
  }

 protected:
  // Whether the front end hears of a fail low.
  virtual bool ShowsBounds() const { return false; }
  // The line a front end shows with "post", after the commentary.
  virtual void ThinkingLine(int type, int depth, int time, int value, unsigned int nodes, int flag,
                            const char* text);

 private:
  bool xboard_form_ = false;
  bool server_form_ = false;
};

// The console's reporter, installed at start-up.
ConsoleReporter& TheConsoleReporter();

// Prints text after its header line: cut at the first blank at or after column 34
// (the blank is dropped), later pieces indented by 38 blanks, so that they line up
// with the moves of the first piece under the header's "variation".
void PrintWrappedLine(const char* text);
