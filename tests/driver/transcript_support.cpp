#include "driver/transcript_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

std::string ProgramPath() {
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
  static const std::regex date("\\[Date \"[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}\"\\]");
  std::string out = std::regex_replace(text, time_used, "time used: T");
  return std::regex_replace(out, date, "[Date \"TODAY\"]");
}
