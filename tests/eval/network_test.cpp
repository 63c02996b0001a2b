// The network: its integer inference against a plain computation of the same
// net, every instruction-set form against the others, colour symmetry, the
// incremental updates against a refresh, and the refusal of bad net files.
#include "eval/network.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driver/network_commands.h"
#include "driver/transcript_support.h"
#include "eval/eval_support.h"
#include "eval/network_kernels.h"

namespace {

using nnue::kHidden;
using nnue::kInputs;

// A net of random weights large enough that many hidden values clip at both ends.
std::unique_ptr<nnue::Network> RandomNetwork(uint32_t seed) {
  std::mt19937 random(seed);
  auto net = std::make_unique<nnue::Network>();
  auto uniform = [&random](int least, int most) {
    return std::uniform_int_distribution<int>(least, most)(random);
  };
  // Bounds keep the hidden sums inside 16 bits: a full board of 32 men gives at most 300 + 32 x
  // 200 = 6700 and at least -100 - 32 x 200 = -6500, both far outside the clipping range 0 to 255.
  for (int16_t& w : net->feature_weights) w = static_cast<int16_t>(uniform(-200, 200));
  for (int16_t& b : net->feature_biases) b = static_cast<int16_t>(uniform(-100, 300));
  for (int16_t& w : net->output_weights) w = static_cast<int16_t>(uniform(-3000, 3000));
  net->output_bias = uniform(-200000, 200000);
  net->value_scale = 1500;
  return net;
}

// The net's value computed the plain way: features named from the piece letters,
// sums in 64 bits, clipping, the dot product, the scale.
int ReferenceValue(const nnue::Network& net, const int8_t* board, Side side) {
  const std::string kinds = "PNBRQK";
  // Indexed by the absolute piece code, where 4 stands for no piece. Going through the letter
  // turns the code into the feature order of `kinds`: code -5 is 'B', which is kind 2.
  const char* letters = " PNK?BRQ";  // by piece type code
  int64_t hidden[2][kHidden];
  for (int view = 0; view < 2; view++) {  // 0: the side to move, 1: the other side
    // With Black to move, view 0 is Black's and view 1 White's, so the first half of the output
    // weights goes with whoever is to move.
    const bool white_view = (view == 0) == (side == WHITE);
    for (int i = 0; i < kHidden; i++) hidden[view][i] = net.feature_biases[i];
    for (int square = 0; square < 64; square++) {
      const int code = board[square];
      if (!code) continue;
      const int kind = static_cast<int>(kinds.find(letters[code < 0 ? -code : code]));
      const bool mine = (code > 0) == white_view;
      // Black's view flips the rank and keeps the file: square 12 becomes 8 x (7 - 1) + 4 = 52.
      const int seen = white_view ? square : 8 * (7 - square / 8) + square % 8;
      // Own men take the feature blocks 0 to 5, the opponent's 6 to 11. A black bishop on square
      // 61 is (0 + 2) x 64 + 5 = 133 in Black's view and (6 + 2) x 64 + 61 = 573 in White's.
      const int feature = ((mine ? 0 : 6) + kind) * 64 + seen;
      for (int i = 0; i < kHidden; i++) hidden[view][i] += net.feature_weights[feature * kHidden + i];
    }
  }
  int64_t sum = net.output_bias;
  for (int view = 0; view < 2; view++)
    for (int i = 0; i < kHidden; i++)
      sum += std::clamp<int64_t>(hidden[view][i], 0, 255) * net.output_weights[view * kHidden + i];
  // Multiplying before dividing keeps the precision and needs the 64 bits. The division truncates
  // toward zero: at scale 1500 a sum of 100 gives 150000 / 16320 = 9, and -100 gives -9. An
  // inference that rounds down would differ on negative sums.
  return static_cast<int>(sum * net.value_scale / (255 * 64));
}

std::vector<std::string> Positions() {
  // White is to move in some of these and Black in others, so both orders of the two views are
  // computed.
  std::vector<std::string> positions = {
      kStartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
      "4k3/8/8/8/8/8/8/Q3K3 b",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R b KQ",
  };
  for (const std::string& fen : RandomPlayPositions({kStartFen}, 2, 60, 7)) positions.push_back(fen);
  return positions;
}

template <typename Form>
int FormValue(const nnue::Network& net, const BoardStateRecord& position, Side side) {
  // Refresh and evaluation both come from the same form, so a mismatch points at that form alone.
  nnue::Accumulator acc;
  nnue::kernels::Refresh<Form>(net, position, &acc);
  return nnue::kernels::Evaluate<Form>(net, acc, side);
}

// Every form this processor runs gives the plain computation's value.
void ExpectValuesOfEveryForm(const nnue::Network& net, const std::string& fen) {
  // Sets the globals BoardState and side_to_move, which everything below reads.
  SetPosition(fen);
  const int expected = ReferenceValue(net, BoardState.board, side_to_move);
  nnue::Accumulator acc;
  nnue::RefreshAccumulator(net, BoardState, &acc);
  EXPECT_EQ(nnue::Evaluate(net, acc, side_to_move), expected) << fen;
  EXPECT_EQ(FormValue<nnue::kernels::Scalar>(net, BoardState, side_to_move), expected) << fen;
#if defined(__x86_64__)
  // Compiled in does not mean runnable: without this check, a processor lacking the instructions
  // would stop the test program.
  if (nnue::kernels::Avx2::Runs()) {
    EXPECT_EQ(FormValue<nnue::kernels::Avx2>(net, BoardState, side_to_move), expected) << fen;
  }
  if (nnue::kernels::Avx512::Runs()) {
    EXPECT_EQ(FormValue<nnue::kernels::Avx512>(net, BoardState, side_to_move), expected) << fen;
  }
#endif
}

TEST(Network, TheShippedNetIsBuiltIn) {
  EXPECT_TRUE(nnue::EmbeddedNetworkReadable());
  // Compares addresses, not contents, so it holds only while no other network has been chosen; the
  // file test below goes back to the built-in one for this reason too.
  EXPECT_EQ(&nnue::CurrentNetwork(), &nnue::EmbeddedNetwork());
  EXPECT_GT(nnue::EmbeddedNetwork().value_scale, 0);
}

TEST(Network, InferenceEqualsThePlainComputation) {
  const auto random_net = RandomNetwork(11);
  for (const std::string& fen : Positions()) {
    ExpectValuesOfEveryForm(nnue::EmbeddedNetwork(), fen);
    ExpectValuesOfEveryForm(*random_net, fen);
  }
}

TEST(Network, MirroredPositionScoresTheSameForTheSideToMove) {
  const auto random_net = RandomNetwork(12);
  const nnue::Network* nets[] = {&nnue::EmbeddedNetwork(), random_net.get()};
  for (const nnue::Network* net : nets) {
    for (const std::string& fen : Positions()) {
      nnue::Accumulator acc;
      SetPosition(fen);
      nnue::RefreshAccumulator(*net, BoardState, &acc);
      const int value = nnue::Evaluate(*net, acc, side_to_move);
      SetPosition(FlipFen(fen));
      // Refills the accumulator already used for the first position, so a refresh has to overwrite
      // the old sums, not add to them.
      nnue::RefreshAccumulator(*net, BoardState, &acc);
      // No sign change is needed: both values are from the view of the side to move, and that side
      // has changed colour along with the men.
      EXPECT_EQ(nnue::Evaluate(*net, acc, side_to_move), value) << fen;
    }
  }
}

// Random additions, removals, moves, captures and captures of a man elsewhere
// (en passant), each checked against a refresh of the board they lead to.
template <typename Form>
void ExpectUpdatesMatchRefresh(const nnue::Network& net, uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Kings are added and removed like other men, and pawns may land on any rank: the updates are
  // plain arithmetic on features, so the board need not be legal.
  constexpr int kCodes[] = {1, 2, 3, 5, 6, 7, -1, -2, -3, -5, -6, -7};
  BoardStateRecord board = {};
  SetPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq");
  std::memcpy(board.board, BoardState.board, sizeof board.board);
  nnue::Accumulator acc;
  nnue::kernels::Refresh<Form>(net, board, &acc);
  // Draws until a square fits, so it ends only if one exists. The count of men stays between 2 and
  // 32, which leaves both occupied and empty squares at every step.
  auto square_where = [&](bool occupied) {
    for (;;) {
      const int s = below(64);
      if ((board.board[s] != 0) == occupied) return s;
    }
  };
  int men = 0;
  for (int8_t code : board.board) men += code != 0;
  // The accumulator is never refreshed between steps, so an error in one update would carry into
  // all later ones; the check after each step names the first that went wrong.
  for (int step = 0; step < 3000; step++) {
    // A kind whose condition fails can fall through to the last branch. The start position has 32
    // men, so kind 0 there captures on a third square, as kind 4 does. Kind 1 with 2 men left
    // changes nothing.
    const int kind = below(5);
    if (kind == 0 && men < 32) {
      const int s = square_where(false);
      const int code = kCodes[below(12)];
      nnue::kernels::AddMan<Form>(net, &acc, code, s);
      board.board[s] = static_cast<int8_t>(code);
      men++;
    } else if (kind == 1 && men > 2) {
      const int s = square_where(true);
      nnue::kernels::RemoveMan<Form>(net, &acc, board.board[s], s);
      board.board[s] = 0;
      men--;
    } else if (kind == 2) {
      const int from = square_where(true);
      const int to = square_where(false);
      nnue::kernels::MoveMan<Form>(net, &acc, board.board[from], from, to);
      board.board[to] = board.board[from];
      board.board[from] = 0;
    } else if (men > 2) {
      // kind 3 takes on the destination, kind 4 a man on a third square.
      const int from = square_where(true);
      // Starting at `from` makes the loop draw at least once; more than 2 men guarantee that
      // another occupied square turns up.
      int victim_square = from;
      while (victim_square == from) victim_square = square_where(true);
      const int to = kind == 3 ? victim_square : square_where(false);
      nnue::kernels::MoveCapturing<Form>(net, &acc, board.board[from], from, to, board.board[victim_square],
                                         victim_square);
      // The victim goes first: for kind 3 its square is also the destination, and clearing it
      // afterwards would wipe out the man that just arrived.
      board.board[victim_square] = 0;
      board.board[to] = board.board[from];
      board.board[from] = 0;
      men--;
    }
    nnue::Accumulator fresh;
    nnue::kernels::Refresh<Form>(net, board, &fresh);
    ASSERT_EQ(std::memcmp(&acc, &fresh, sizeof acc), 0) << Form::kName << " step " << step << " kind " << kind;
  }
}

TEST(Network, IncrementalUpdatesEqualARefresh) {
  const auto random_net = RandomNetwork(13);
  ExpectUpdatesMatchRefresh<nnue::kernels::Scalar>(*random_net, 1);
  ExpectUpdatesMatchRefresh<nnue::kernels::Active>(nnue::EmbeddedNetwork(), 2);
#if defined(__x86_64__)
  if (nnue::kernels::Avx2::Runs()) ExpectUpdatesMatchRefresh<nnue::kernels::Avx2>(*random_net, 3);
  if (nnue::kernels::Avx512::Runs()) ExpectUpdatesMatchRefresh<nnue::kernels::Avx512>(*random_net, 4);
#endif
}

std::string NetworkBytes(const nnue::Network& net) {
  // Sized in advance because WriteNetwork gets only a bare pointer and cannot grow the string.
  std::string bytes(nnue::NetworkFileSize(), '\0');
  nnue::WriteNetwork(net, reinterpret_cast<unsigned char*>(bytes.data()));
  return bytes;
}

std::string Choose(const std::string& path) {
  char text[1024];
  // Besides filling in the message, this may switch the network in use for the whole program,
  // which the tests below rely on.
  ChooseNetwork(path.c_str(), text, sizeof text);
  return text;
}

TEST(NetworkFile, ASoundFileIsUsedAndABadOneRefused) {
  const std::string folder = FreshFolder();
  const auto random_net = RandomNetwork(14);
  const std::string good = NetworkBytes(*random_net);
  SetPosition(kStartFen);
  // Taken from the net in memory by the plain computation, so the later comparison does not depend
  // on the file code.
  const int random_value = ReferenceValue(*random_net, BoardState.board, WHITE);

  struct Bad {
    const char* name;
    std::string bytes;
    const char* says;  // the message after the file's name
  };
  std::string corrupt = good;
  // Flips one bit and keeps the length, so only the checksum can give it away.
  corrupt[good.size() / 2] ^= 0x10;
  std::string other_architecture = good;
  // The second byte of a little-endian number: 1 there means 256, 2 means 512. The checksum is
  // left alone, yet the expected message names the architecture, so that has to be reported ahead
  // of a checksum error.
  other_architecture[17] = 2;  // 512 hidden units
  std::string other_version = good;
  other_version[8] = 2;
  const Bad bad_files[] = {
      {"truncated.nnue", good.substr(0, good.size() - 300), " is truncated; the network stays as it was."},
      {"corrupt.nnue", corrupt, " is corrupt (its size or checksum is wrong); the network stays as it was."},
      {"longer.nnue", good + "x", " is corrupt (its size or checksum is wrong); the network stays as it was."},
      {"other_architecture.nnue", other_architecture,
       " is a 768->512x2->1 network (activation 1, scales 255 and 64), this program plays 768->256x2->1; the "
       "network stays as it was."},
      {"other_version.nnue", other_version,
       " has format version 2, this program reads 1; the network stays as it was."},
      {"text.nnue", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq\n",
       " is no network file; the network stays as it was."},
  };
  for (const Bad& bad : bad_files) {
    const std::string path = folder + "/" + bad.name;
    WriteWholeFile(path, bad.bytes);
    EXPECT_EQ(Choose(path), "evalfile: " + path + bad.says);
    // A refusal must leave both the network and the remembered file name untouched.
    EXPECT_EQ(&nnue::CurrentNetwork(), &nnue::EmbeddedNetwork()) << bad.name;
    EXPECT_EQ(nnue::CurrentNetworkFile(), nullptr) << bad.name;
  }
  EXPECT_EQ(Choose(folder + "/missing.nnue"),
            "evalfile: cannot read " + folder + "/missing.nnue; the network stays as it was.");

  // A sound file is used; a bad one after it leaves it in use.
  const std::string path = folder + "/good.nnue";
  WriteWholeFile(path, good);
  EXPECT_EQ(Choose(path), "evalfile: network " + path + " loaded (768->256x2->1).");
  nnue::Accumulator acc;
  nnue::RefreshAccumulator(nnue::CurrentNetwork(), BoardState, &acc);
  // The position is still the start position set above. Equality means that the weights, biases
  // and scale came through writing and loading intact.
  EXPECT_EQ(nnue::Evaluate(nnue::CurrentNetwork(), acc, WHITE), random_value);
  Choose(folder + "/corrupt.nnue");
  // Stops here on null, since the next line compares the text behind the pointer.
  ASSERT_NE(nnue::CurrentNetworkFile(), nullptr);
  EXPECT_EQ(nnue::CurrentNetworkFile(), path);
  // Also puts the shared state back for whichever test runs next.
  EXPECT_EQ(Choose(BUILTIN_NETWORK_NAME), "evalfile: the built-in network is in use.");
  EXPECT_EQ(&nnue::CurrentNetwork(), &nnue::EmbeddedNetwork());
}

}  // namespace
