// The move parser: any word either names a legal move of the position, whose
// SAN reads back as the same move, or none.
#include <cstdio>
#include <cstdlib>

#include "board/game.h"
#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/position.h"
#include "fuzz_support.h"

namespace {

// Positions with castling, en passant, promotions and checks to name moves in.
constexpr const char* kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq",
    "rnbqkb1r/pp1p1ppp/5n2/2pPp3/8/8/PPP1PPPP/RNBQKBNR w KQkq c6",
    "4k3/1P6/8/8/8/8/6p1/4K3 b",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareProgram();
  if (size == 0) return 0;
  LoadFenText(kPositions[data[0] % (sizeof kPositions / sizeof kPositions[0])], 0);
  const std::string text = InputText(data + 1, size - 1, 80);
  const Side side = side_to_move;
  const Move move = ParseMove(text.c_str(), side, 1);
  if (!move) return 0;
  const std::string san = FormatMove(move, side);
  if (ParseMove(san.c_str(), side, 1) != move) {
    std::fprintf(stderr, "%s read as a move whose SAN %s reads as another\n", text.c_str(), san.c_str());
    std::abort();
  }
  PlayGameMove(BoardState, move, side);
  if (InCheck(BoardState, side)) {
    std::fprintf(stderr, "%s read as a move that leaves the king in check\n", text.c_str());
    std::abort();
  }
  return 0;
}
