// The network's commands at the console and in a UCI dialogue: "eval" prints
// the network's value before the term listing, a bad network file is refused
// with its message.
#include <gtest/gtest.h>

#include <string>

#include "driver/transcript_support.h"

namespace {

std::string Session(const std::string& arguments, const std::string& input) {
  const std::string folder = FreshFolder();
  WriteWholeFile(folder + "/input.txt", input);
  WriteWholeFile(folder + "/bad.nnue", "MARLIXNN");
  const RunResult run = RunProgram(folder, arguments, folder + "/input.txt");
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

// The network's line comes first, then the listing "score" prints.
void ExpectValuesInOrder(const std::string& output) {
  const size_t network = output.find("network (built in), for the side to move: ");
  const size_t listing = output.find("note: scores are for the white side\n");
  ASSERT_NE(network, std::string::npos) << output;
  ASSERT_NE(listing, std::string::npos) << output;
  EXPECT_LT(network, listing);
  EXPECT_NE(output.find("total evaluation....................", listing), std::string::npos) << output;
}

TEST(NetworkCommands, ConsoleEvalAndEvalfile) {
  const std::string output =
      Session("", "setboard 4k3/8/8/8/8/8/8/Q3K3 b\neval\nevalfile bad.nnue\nevalfile\nquit\n");
  ExpectValuesInOrder(output);
  EXPECT_NE(output.find("evalfile: bad.nnue is truncated; the network stays as it was.\n"), std::string::npos)
      << output;
  EXPECT_NE(output.find("evalfile: the built-in network is in use.\n"), std::string::npos) << output;
}

TEST(NetworkCommands, UciEvalAndEvalFile) {
  const std::string output =
      Session("uci", "uci\nposition startpos moves e2e4\neval\nsetoption name EvalFile value bad.nnue\nquit\n");
  EXPECT_NE(output.find("option name EvalFile type string default <builtin>\n"), std::string::npos) << output;
  ExpectValuesInOrder(output);
  EXPECT_NE(output.find("info string evalfile: bad.nnue is truncated; the network stays as it was.\n"),
            std::string::npos)
      << output;
}

}  // namespace
