/*
 * Keeps the process-wide choice of network and converts networks to and from their file bytes. The
 * first use of TheState parses the built-in network; after that, current points at it or at the
 * last file loaded. A load parses into a fresh Network and swaps it in only once every check has
 * passed. The accumulator functions and Evaluate use none of this state: they pass the caller's
 * network to the kernel form chosen at build time. After a switch, accumulators built from the
 * earlier network must be refreshed, as their sums hold its weights.
 */
#include "eval/network.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "eval/network_kernels.h"
#include "platform/little_endian.h"

// The shipped network's file, which the build places in the program
// (eval/embedded_network.cpp).
extern "C" const unsigned char marlix_embedded_network[];
extern "C" const unsigned char marlix_embedded_network_end[];

namespace nnue {

namespace {

constexpr unsigned char kMagic[8] = {'M', 'A', 'R', 'L', 'I', 'X', 'N', 'N'};
constexpr size_t kHeaderBytes = 56;
// With 768 inputs and 256 hidden units this is 2 * (196608 + 256 + 512) + 4 = 394756 bytes, the
// last four being the output bias.
constexpr size_t kPayloadBytes =
    sizeof(int16_t) * (kInputs * kHidden + kHidden + 2 * kHidden) + sizeof(int32_t);
// A file larger than this is no network of ours and is not read whole.
constexpr long kMostFileBytes = 64L << 20;

// FNV-1a, 64 bits, over the payload.
uint64_t Checksum(const unsigned char* bytes, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (size_t i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
  return hash;
}

// The low byte comes first whatever the host's byte order; the cast restores the sign, so FF FF
// gives 65535 and then -1.
int16_t GetInt16(const unsigned char* in) { return static_cast<int16_t>(in[0] | (in[1] << 8)); }
void PutInt16(unsigned char* out, int16_t value) {
  out[0] = static_cast<unsigned char>(value);
  out[1] = static_cast<unsigned char>(static_cast<uint16_t>(value) >> 8);
}

// Moves the caller's pointer past what it read, so that successive calls walk through the
// payload's sections.
void ReadInt16s(const unsigned char*& in, int16_t* values, int count) {
  for (int i = 0; i < count; i++, in += 2) values[i] = GetInt16(in);
}
void WriteInt16s(unsigned char*& out, const int16_t* values, int count) {
  for (int i = 0; i < count; i++, out += 2) PutInt16(out, values[i]);
}

struct State {
  std::unique_ptr<Network> embedded;
  bool embedded_readable = false;
  std::unique_ptr<Network> loaded;  // the last file loaded, while in use
  std::string loaded_file;
  // Not an owner: points at *embedded or *loaded. Both live on the heap, so the address survives
  // the State being moved.
  const Network* current = nullptr;
};

State& TheState() {
  static State state = [] {
    State s;
    s.embedded = std::make_unique<Network>();
    const size_t size = static_cast<size_t>(marlix_embedded_network_end - marlix_embedded_network);
    // ReadNetwork must not call TheState, whose initialiser is still running here.
    s.embedded_readable =
        ReadNetwork(marlix_embedded_network, size, s.embedded.get(), nullptr) == FileStatus::kOk;
    // With all weights and value_scale zero, Evaluate gives 0 for every position.
    if (!s.embedded_readable) *s.embedded = Network{};
    s.current = s.embedded.get();
    return s;
  }();
  return state;
}

}  // namespace

// A reference to a loaded network ends with the next successful load or UseEmbeddedNetwork, which
// free it.
const Network& CurrentNetwork() { return *TheState().current; }
const Network& EmbeddedNetwork() { return *TheState().embedded; }
bool EmbeddedNetworkReadable() { return TheState().embedded_readable; }

void RefreshAccumulator(const Network& net, const BoardStateRecord& position, Accumulator* acc) {
  kernels::Refresh<kernels::Active>(net, position, acc);
}
void AddMan(const Network& net, Accumulator* acc, int code, int square) {
  kernels::AddMan<kernels::Active>(net, acc, code, square);
}
void RemoveMan(const Network& net, Accumulator* acc, int code, int square) {
  kernels::RemoveMan<kernels::Active>(net, acc, code, square);
}
void MoveMan(const Network& net, Accumulator* acc, int code, int from, int to) {
  kernels::MoveMan<kernels::Active>(net, acc, code, from, to);
}
void MoveCapturing(const Network& net, Accumulator* acc, int code, int from, int to, int victim,
                   int victim_square) {
  kernels::MoveCapturing<kernels::Active>(net, acc, code, from, to, victim, victim_square);
}
// The kernel scales the output sum by value_scale / (255 * 64), cutting towards zero: a sum of
// 32640 with a scale of 100 gives 200.
int Evaluate(const Network& net, const Accumulator& acc, Side side) {
  return kernels::Evaluate<kernels::Active>(net, acc, side);
}

FileStatus ReadNetwork(const unsigned char* bytes, size_t size, Network* net, FileHeader* header) {
  FileHeader h = {};
  // Bytes too few to hold the magic count as no network at all; a right magic with a short header
  // counts as truncated.
  if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return FileStatus::kNotANetwork;
  if (size < kHeaderBytes) return FileStatus::kTruncated;
  h.version = GetLittle32(bytes + 8);
  h.inputs = GetLittle32(bytes + 12);
  h.hidden = GetLittle32(bytes + 16);
  h.outputs = GetLittle32(bytes + 20);
  h.activation = GetLittle32(bytes + 24);
  h.activation_limit = GetLittle32(bytes + 28);
  h.output_weight_scale = GetLittle32(bytes + 32);
  const int32_t value_scale = static_cast<int32_t>(GetLittle32(bytes + 36));
  const uint32_t payload = GetLittle32(bytes + 40);
  const uint64_t checksum = GetLittle64(bytes + 48);
  // Filled before the version and sizes are judged, so that a message can tell what a refused file
  // claimed.
  if (header) *header = h;
  if (h.version != kFileVersion) return FileStatus::kWrongVersion;
  if (h.inputs != kInputs || h.hidden != kHidden || h.outputs != 1 || h.activation != kActivationClippedRelu ||
      h.activation_limit != kActivationLimit || h.output_weight_scale != kOutputWeightScale)
    return FileStatus::kWrongArchitecture;
  // The claimed size must equal the compiled one before it is used as a length; this bounds the
  // checksum and the reads below.
  if (payload != kPayloadBytes) return FileStatus::kCorrupt;
  if (size < kHeaderBytes + payload) return FileStatus::kTruncated;
  // value_scale lies in the header, which the checksum does not cover, so it has its own test.
  // With a file size of 394812, one byte fewer is kTruncated and one more is kCorrupt.
  if (size > kHeaderBytes + payload || value_scale <= 0) return FileStatus::kCorrupt;
  const unsigned char* in = bytes + kHeaderBytes;
  if (Checksum(in, payload) != checksum) return FileStatus::kCorrupt;
  // Nothing can fail from here on, which is why *net is first written here. The order of the
  // sections must match WriteNetwork.
  ReadInt16s(in, net->feature_weights, kInputs * kHidden);
  ReadInt16s(in, net->feature_biases, kHidden);
  ReadInt16s(in, net->output_weights, 2 * kHidden);
  net->output_bias = static_cast<int32_t>(GetLittle32(in));
  net->value_scale = value_scale;
  return FileStatus::kOk;
}

size_t NetworkFileSize() { return kHeaderBytes + kPayloadBytes; }

// out must have room for NetworkFileSize() bytes.
void WriteNetwork(const Network& net, unsigned char* out) {
  std::memset(out, 0, kHeaderBytes);
  std::memcpy(out, kMagic, sizeof kMagic);
  const uint32_t fields[] = {kFileVersion,
                             kInputs,
                             kHidden,
                             1,
                             kActivationClippedRelu,
                             kActivationLimit,
                             kOutputWeightScale,
                             static_cast<uint32_t>(net.value_scale),
                             kPayloadBytes};
  // The nine fields fill bytes 8 to 43; bytes 44 to 47 stay zero from the memset, and the checksum
  // starts at 48.
  for (size_t i = 0; i < std::size(fields); i++) PutLittle32(out + 8 + 4 * i, fields[i]);
  unsigned char* payload = out + kHeaderBytes;
  unsigned char* p = payload;
  WriteInt16s(p, net.feature_weights, kInputs * kHidden);
  WriteInt16s(p, net.feature_biases, kHidden);
  WriteInt16s(p, net.output_weights, 2 * kHidden);
  PutLittle32(p, static_cast<uint32_t>(net.output_bias));
  PutLittle64(out + 48, Checksum(payload, kPayloadBytes));
}

FileStatus LoadNetworkFile(const char* path, FileHeader* header) {
  FILE* in = std::fopen(path, "rb");
  if (!in) return FileStatus::kUnreadable;
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  size_t got = 0;
  // Reading stops soon after the limit is passed; what was kept is still longer than a network
  // file, so ReadNetwork refuses it.
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0 &&
         bytes.size() <= static_cast<size_t>(kMostFileBytes))
    bytes.insert(bytes.end(), chunk, chunk + got);
  // fread returns 0 both at the end and on an error; only the stream can tell which, so it is
  // asked before being closed.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return FileStatus::kUnreadable;
  auto net = std::make_unique<Network>();
  const FileStatus status = ReadNetwork(bytes.data(), bytes.size(), net.get(), header);
  if (status != FileStatus::kOk) return status;
  State& state = TheState();
  // Frees the file's network used before, if there was one, so current must be set again below.
  state.loaded = std::move(net);
  state.loaded_file = path;
  state.current = state.loaded.get();
  return FileStatus::kOk;
}

void UseEmbeddedNetwork() {
  State& state = TheState();
  state.current = state.embedded.get();
  state.loaded.reset();
  state.loaded_file.clear();
}

const char* CurrentNetworkFile() {
  const State& state = TheState();
  // loaded is set exactly while current points at it, so it tells which network is in use.
  return state.loaded ? state.loaded_file.c_str() : nullptr;
}

}  // namespace nnue
