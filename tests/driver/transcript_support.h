// Running the built program on a scripted input in a fresh folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Where the program under test is: $MARLIX_BINARY, else "marlix" beside the test binary.
std::string ProgramPath();
// The folder that holds the transcript files (tests/transcripts).
std::string TranscriptFolder();
// A new empty folder under the system's temporary folder.
std::string FreshFolder();
// Whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);

struct RunResult {
  std::string output;  // standard output
  std::string errors;  // standard error (sanitizer reports land here)
  int status;          // exit status (-1 when the program did not exit normally)
};
// Runs the program with the arguments in folder, standard input from input_path.
RunResult RunProgram(const std::string& folder, const std::string& arguments, const std::string& input_path);

// Replaces what differs from run to run (times, today's date) by fixed marks.
std::string Normalise(const std::string& text);

// A running program with a pipe on its standard input and output.
struct Child {
  int pid = -1;
  int input = -1;
  int output = -1;
  std::string seen;  // everything it has written so far
};
// Starts the program in folder, with one command-line argument when given.
Child StartProgram(const std::string& folder, const char* argument = nullptr);
// Reads the child's output until text has appeared after position from (or
// the seconds have passed); true when it did.
bool WaitFor(Child& child, const std::string& text, double seconds = 10, size_t from = 0);
// Writes text to the child's input; false when it could not.
bool Send(const Child& child, const std::string& text);
// Reads what is left, closes the pipes and waits for the exit; the status or -1.
int Finish(Child& child);

// How often what occurs in text.
inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// A dialogue with the program in a fresh folder of its own.
struct Dialogue {
  std::string folder = FreshFolder();
  Child child;
  size_t mark = 0;
  explicit Dialogue(const char* argument) { child = StartProgram(folder, argument); }
  ~Dialogue() { std::filesystem::remove_all(folder); }
  // Sends text and waits for answer after what was seen so far; returns the new text.
  std::string Ask(const std::string& text, const std::string& answer, double seconds = 20) {
    const size_t from = child.seen.size();
    EXPECT_TRUE(Send(child, text));
    EXPECT_TRUE(WaitFor(child, answer, seconds, from)) << text << "\nsaw: " << child.seen.substr(from);
    return Since();
  }
  // Sends quit and waits for the program to end; its exit status.
  int Quit() {
    Send(child, "quit\n");
    return Finish(child);
  }
  // What the program wrote since the last call (or the start).
  std::string Since() {
    const std::string text = child.seen.substr(mark);
    mark = child.seen.size();
    return text;
  }
};
