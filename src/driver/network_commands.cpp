/*
 * Switches the evaluation network on request and prints what the evaluation makes of the current
 * position. A typed name goes through ChooseNetwork, which changes the network state held in nnue
 * and describes the outcome in the caller's buffer, so the caller decides where that text is
 * shown. The evaluation report then reads whichever network is current, together with the global
 * board and the main worker's evaluation state.
 */
#include "driver/network_commands.h"

#include <cstdio>
#include <cstring>

#include "board/game.h"
#include "board/position.h"
#include "driver/interpreter.h"
#include "eval/listing.h"
#include "eval/network.h"
#include "eval/score.h"
#include "platform/output.h"
#include "search/worker.h"

bool ChooseNetwork(const char* name, char* text, int size) {
  // The match is exact and comes first, so a file of this very name is not opened.
  if (std::strcmp(name, BUILTIN_NETWORK_NAME) == 0) {
    nnue::UseEmbeddedNetwork();
    std::snprintf(text, size, "evalfile: the built-in network is in use.");
    return true;
  }
  // Zeroed so that the messages below that quote header fields read defined values.
  nnue::FileHeader h = {};
  const char* kept = "the network stays as it was";
  // Each status must write text, because CommandEvalfile prints it whatever the return value.
  switch (nnue::LoadNetworkFile(name, &h)) {
    case nnue::FileStatus::kOk:
      std::snprintf(text, size, "evalfile: network %s loaded (%d->%dx2->1).", name, nnue::kInputs,
                    nnue::kHidden);
      return true;
    case nnue::FileStatus::kUnreadable:
      std::snprintf(text, size, "evalfile: cannot read %s; %s.", name, kept);
      break;
    case nnue::FileStatus::kNotANetwork:
      std::snprintf(text, size, "evalfile: %s is no network file; %s.", name, kept);
      break;
    case nnue::FileStatus::kWrongVersion:
      std::snprintf(text, size, "evalfile: %s has format version %u, this program reads %d; %s.", name,
                    h.version, nnue::kFileVersion, kept);
      break;
    case nnue::FileStatus::kWrongArchitecture:
      std::snprintf(text, size,
                    "evalfile: %s is a %u->%ux2->%u network (activation %u, scales %u and %u), this program "
                    "plays %d->%dx2->1; %s.",
                    name, h.inputs, h.hidden, h.outputs, h.activation, h.activation_limit,
                    h.output_weight_scale, nnue::kInputs, nnue::kHidden, kept);
      break;
    case nnue::FileStatus::kTruncated:
      std::snprintf(text, size, "evalfile: %s is truncated; %s.", name, kept);
      break;
    case nnue::FileStatus::kCorrupt:
      std::snprintf(text, size, "evalfile: %s is corrupt (its size or checksum is wrong); %s.", name, kept);
      break;
  }
  return false;
}

void PrintStaticValues() {
  const nnue::Network& net = nnue::CurrentNetwork();
  // Static, so all calls share one accumulator and must not overlap; it is refreshed from
  // BoardState before Evaluate reads it.
  static nnue::Accumulator acc;
  nnue::RefreshAccumulator(net, BoardState, &acc);
  const int value = nnue::Evaluate(net, acc, side_to_move);
  const char* file = nnue::CurrentNetworkFile();
  // A null file name means the built-in network.
  LogPrint(1, "network (%s), for the side to move: %s\n", file ? file : "built in", FormatScore(value));
  PrintScoreBreakdown(BoardState, MainWorker().eval, side_to_move, full_move_number);
}

int CommandEval(const char*) {
  PrintStaticValues();
  return COMMAND_DONE;
}

int CommandEvalfile(const char*) {
  char name[ARGUMENT_SIZE];
  // A missing or empty argument only reports the network in use and changes nothing.
  if (!OptionalArgument(name, sizeof name) || !name[0]) {
    const char* file = nnue::CurrentNetworkFile();
    if (file) std::printf("evalfile: the network in use is %s.\n", file);
    else std::printf("evalfile: the built-in network is in use.\n");
    return COMMAND_DONE;
  }
  // Room for the name, which is shorter than ARGUMENT_SIZE, plus the message's fixed words and
  // numbers.
  char text[2 * ARGUMENT_SIZE + 200];
  // The result can be ignored: text also explains a failure, and the command counts as done either
  // way.
  ChooseNetwork(name, text, sizeof text);
  std::printf("%s\n", text);
  return COMMAND_DONE;
}
