/*
 * Runs the program under test in two ways and tidies what it prints. RunProgram does a whole run
 * through the shell, from an input file to captured output. StartProgram instead forks a child on
 * two pipes and returns a Child, which WaitFor and Send then use for a dialogue. WaitFor gathers
 * all output in the Child's seen text, so later searches can look back at it. Finish comes last,
 * since it closes both pipes and reaps the process.
 */
#include "driver/transcript_support.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

std::string ProgramPath() {
  // Both ways of running change to the scenario folder first, so a relative path here would be
  // looked up from that folder.
  if (const char* path = std::getenv("MARLIX_BINARY")) return path;
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / "marlix").string();
}

std::string TranscriptFolder() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "transcripts").string();
}

std::string FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "marlix-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "";
  return pattern;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

RunResult RunProgram(const std::string& folder, const std::string& arguments, const std::string& input_path) {
  const std::string output_path = folder + "/stdout.txt";
  // The arguments stay unquoted so that the shell splits them: "40 xboard" arrives as two
  // arguments.
  const std::string command = "cd '" + folder + "' && timeout 60 '" + ProgramPath() + "' " + arguments +
                              " < '" + input_path + "' > '" + output_path + "' 2> stderr.txt";
  const int raw = std::system(command.c_str());
  RunResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.output = ReadWholeFile(output_path);
  result.errors = ReadWholeFile(folder + "/stderr.txt");
  return result;
}

std::string Normalise(const std::string& text) {
  static const std::regex time_used("time used: +[0-9:.]+");
  // The clocks shown right after the program's move lost what the move took and what
  // the opponent's move took to arrive; either may cross a second boundary on a busy
  // machine.
  static const std::regex clock_after_move(
      "time used: T\ntime remaining +[0-9]+:[0-9]+ \\(Marlix\\) +[0-9]+:[0-9]+ \\(opponent\\)");
  static const std::regex date("\\[Date \"[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}\"\\]");
  // The book builder's report ends with the elapsed time.
  static const std::regex elapsed("[0-9:.]+ elapsed\\.");
  // This replacement must come before the clock one, whose pattern begins with the "time used: T"
  // written here.
  std::string out = std::regex_replace(text, time_used, "time used: T");
  out = std::regex_replace(out, elapsed, "E elapsed.");
  out = std::regex_replace(out, clock_after_move, "time used: T\ntime remaining C (Marlix) C (opponent)");
  return std::regex_replace(out, date, "[Date \"TODAY\"]");
}

Child StartProgram(const std::string& folder, const char* argument) {
  int to_child[2];
  int from_child[2];
  Child child;
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    if (chdir(folder.c_str()) != 0) _exit(127);
    const std::string program = ProgramPath();
    // The argument list ends at the first null, so the default argument passes nothing beyond the
    // program name.
    execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  // While the parent held this writing end, reading would never report end of file after the child
  // exits.
  close(from_child[1]);
  child.input = to_child[1];
  child.output = from_child[0];
  return child;
}

bool WaitFor(Child& child, const std::string& text, double seconds, size_t from) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  auto found = [&] { return child.seen.size() >= from && child.seen.find(text, from) != std::string::npos; };
  while (!found() && std::chrono::steady_clock::now() < until) {
    pollfd ready{child.output, POLLIN, 0};
    // The short poll brings the loop back to the deadline check even when the child stays silent.
    if (poll(&ready, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(child.output, buffer, sizeof buffer);
    if (got <= 0) break;
    child.seen.append(buffer, static_cast<size_t>(got));
  }
  return found();
}

bool Send(const Child& child, const std::string& text) {
  return write(child.input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int Finish(Child& child) {
  // The text is one the program is not expected to print, so the wait lasts until end of file or
  // ten seconds. Input is still open meanwhile, so a program waiting for more sees its end only
  // after the close below.
  WaitFor(child, "\x04never", 10);  // drain what is left until the program exits
  close(child.input);
  close(child.output);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
