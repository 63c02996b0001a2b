// The learned evaluation: a network of 768 (man, square) inputs per side's view,
// one hidden layer of kHidden clipped-ReLU units per view and one output, in
// integers. The first layer lives in accumulators that the caller owns and keeps
// up to date move by move; the value is read from an accumulator at any time.
//
// Nothing here reads a global position: every function takes the position
// record or the accumulator it works on, and the network it uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/position.h"
#include "board/types.h"
#include "eval/nnue_features.h"

namespace nnue {

constexpr int kHidden = 256;
// The clipped ReLU's top: the first layer's values are in units of 1/255 of it.
constexpr int kActivationLimit = 255;
// The output weights are in units of 1/64.
constexpr int kOutputWeightScale = 64;

struct Network {
  alignas(64) int16_t feature_weights[kInputs * kHidden];  // one row of kHidden per feature
  alignas(64) int16_t feature_biases[kHidden];
  alignas(64) int16_t output_weights[2 * kHidden];  // the side to move's view first
  int32_t output_bias;
  int32_t value_scale;  // 1/1000 pawn per unit of the network's output
};

// The first layer's values of one position, from each side's view
// (values[WHITE], values[BLACK]).
struct alignas(64) Accumulator {
  int16_t values[2][kHidden];
};

// The network in use: the one built into the program, or the last file loaded.
const Network& CurrentNetwork();
// The network built into the program (all zero if it could not be read, which
// EmbeddedNetworkReadable tells).
const Network& EmbeddedNetwork();
bool EmbeddedNetworkReadable();

// The accumulator of the position from scratch.
void RefreshAccumulator(const Network& net, const BoardStateRecord& position, Accumulator* acc);

// Incremental updates, each for both views; code is the man's signed piece code.
// A quiet move is MoveMan; a capture MoveMan with the victim's RemoveMan, or at
// once MoveCapturing (en passant: the victim's own square); castling two
// MoveMan; a promotion RemoveMan of the pawn and AddMan of the new piece.
void AddMan(const Network& net, Accumulator* acc, int code, int square);
void RemoveMan(const Network& net, Accumulator* acc, int code, int square);
void MoveMan(const Network& net, Accumulator* acc, int code, int from, int to);
void MoveCapturing(const Network& net, Accumulator* acc, int code, int from, int to, int victim,
                   int victim_square);

// The network's value for side (1 White) to move, in 1/1000 pawn.
int Evaluate(const Network& net, const Accumulator& acc, Side side);

// Network files: a header (magic, format version, the architecture's sizes and
// scales, the payload's size and checksum), then the weights, little-endian.
constexpr int kFileVersion = 1;
constexpr int kActivationClippedRelu = 1;

enum class FileStatus {
  kOk,
  kUnreadable,         // cannot be opened or read
  kNotANetwork,        // no network file's magic
  kWrongVersion,       // another format version
  kWrongArchitecture,  // sizes or scales of another network
  kTruncated,          // shorter than its header says
  kCorrupt,            // checksum, length or a value does not fit
};

// What a file's header says, for the messages about a file refused.
struct FileHeader {
  uint32_t version;
  uint32_t inputs;
  uint32_t hidden;
  uint32_t outputs;
  uint32_t activation;
  uint32_t activation_limit;
  uint32_t output_weight_scale;
};

// Reads a network from the bytes of a file into *net; on failure *net is as it
// was. header (when not null) gets what the header said.
FileStatus ReadNetwork(const unsigned char* bytes, size_t size, Network* net, FileHeader* header);
// Loads the network file path and, when it is sound, makes it the network in
// use; otherwise the network in use stays.
FileStatus LoadNetworkFile(const char* path, FileHeader* header);
// Goes back to the network built into the program.
void UseEmbeddedNetwork();
// The file the network in use came from, or nullptr for the built-in one.
const char* CurrentNetworkFile();

// The bytes of a network file for net (the inverse of ReadNetwork).
size_t NetworkFileSize();
void WriteNetwork(const Network& net, unsigned char* out);

}  // namespace nnue
