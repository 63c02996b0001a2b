// Move notation in and out: the typed forms the reader accepts, the SAN the writer
// produces, and that every legal move's SAN reads back as the same move.
#include <gtest/gtest.h>

#include <string>

#include "board/attacks.h"
#include "board/evasions.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation_in.h"
#include "board/notation_out.h"
#include "board/test_support.h"
#include "driver/globals.h"
#include "platform/output.h"

namespace {

// Move 0 becomes an empty string, which matches the table entries that expect no move.
std::string Coordinates(Move move) { return move ? CoordinateText(move) : ""; }

// The legal moves of side wtm in the position of ply.
int LegalMoves(int ply, int wtm, Move* out) {
  // Pseudo-legal moves go into a local buffer, and the legal ones reach out in generation order.
  // The caller must supply room for MAX_MOVES_PER_POSITION moves. Trying a move overwrites the
  // state at ply + 1, but the board is restored.
  Move pseudo[MAX_MOVES_PER_POSITION];
  Move* end = GenCaptures(BoardState, ply, wtm, pseudo);
  end = GenQuietMoves(BoardState, ply, wtm, end);
  int count = 0;
  for (Move* m = pseudo; m < end; m++) {
    DoMove(BoardState, ply, *m, wtm);
    if (!InCheck(BoardState, wtm)) out[count++] = *m;
    UndoMove(BoardState, ply, *m, wtm);
  }
  return count;
}

// The text is parsed for the side to move in position.
struct ParseCase {
  const char* position;
  const char* text;
  const char* expected;  // coordinates of the move found, "" for none
};

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";
// With e3 played the f1 bishop can reach b5, which a pawn on b2 cannot. So "bb5" must fall back to
// the bishop, while "b4" stays a pawn move.
const char* const kAfterE3E6 = "rnbqkbnr/pppp1ppp/4p3/8/8/4P3/PPPP1PPP/RNBQKBNR w KQkq";
// The b2 pawn and the e5 bishop can both take on c3, so only the case of the letter b tells them
// apart.
const char* const kPawnOrBishop = "4k3/8/8/4B3/8/2n5/1P6/4K3 w";
const char* const kCastling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq";
const char* const kPromotion = "8/4P3/8/8/8/8/k7/4K3 w";
// Both knights reach d2, so a plain "Nd2" is ambiguous and an origin file is needed.
const char* const kTwoKnights = "4k3/8/8/8/8/8/8/1N3NK1 w";
// The bishop is pinned on the e-file, so "Bd3" must find nothing although the bishop could
// otherwise go there.
const char* const kPinned = "4k3/4r3/8/8/8/8/4B3/4K3 w";
// The pawn on a3 has a single move, so the file letter alone identifies it.
const char* const kOnePawnMove = "4k3/8/8/8/8/P7/8/4K3 w";

// clang-format off
const ParseCase kParseCases[] = {
    {kStart, "e4", "e2e4"},      {kStart, "Pe4", "e2e4"},     {kStart, "pe4", "e2e4"},
    {kStart, "e2e4", "e2e4"},    {kStart, "Nf3", "g1f3"},     {kStart, "nf3", "g1f3"},
    {kStart, "Ngf3", "g1f3"},    {kStart, "N1f3", "g1f3"},    {kStart, "g1f3", "g1f3"},
    {kStart, "b4", "b2b4"},      {kStart, "e5", ""},          {kStart, "e9", ""},
    {kStart, "", ""},            {kStart, "Ke2", ""},         {kStart, "e2e5", ""},
    {kAfterE3E6, "bb5", "f1b5"}, {kAfterE3E6, "b4", "b2b4"},  {kAfterE3E6, "Bb5", "f1b5"},
    {kPawnOrBishop, "bxc3", "b2c3"}, {kPawnOrBishop, "Bxc3", "e5c3"}, {kPawnOrBishop, "bc3", "b2c3"},
    {kCastling, "O-O", "e1g1"},  {kCastling, "o-o", "e1g1"},  {kCastling, "0-0", "e1g1"},
    {kCastling, "O-O+", "e1g1"}, {kCastling, "O-O#", "e1g1"}, {kCastling, "Kg1", "e1g1"},
    {kCastling, "O-O-O", "e1c1"}, {kCastling, "0-0-0", "e1c1"}, {kCastling, "o-o-o+", "e1c1"},
    {kPromotion, "e8=Q", "e7e8Q"}, {kPromotion, "e8=q", "e7e8Q"}, {kPromotion, "e7e8q", "e7e8Q"},
    {kPromotion, "e7e8Q", "e7e8Q"}, {kPromotion, "e7e8n", "e7e8N"}, {kPromotion, "e8=N+", "e7e8N"},
    {kPromotion, "e7e8", ""},
    {kTwoKnights, "Nd2", ""},    {kTwoKnights, "Nbd2", "b1d2"}, {kTwoKnights, "Nfd2", "f1d2"},
    {kTwoKnights, "Nxd2", ""},
    {kPinned, "Bd3", ""},        {kPinned, "Kd2", "e1d2"},
    // A destination file alone is enough; marks or a rank alone name no square.
    {kOnePawnMove, "a", "a3a4"}, {kOnePawnMove, "+", ""},     {kOnePawnMove, "#", ""},
    {kOnePawnMove, "4", ""},     {kOnePawnMove, "4+", ""},    {kOnePawnMove, "=Q", ""},
};
// clang-format on

TEST(ParseMove, ReadsEveryTypedForm) {
  for (const ParseCase& c : kParseCases) {
    SetPosition(c.position);
    EXPECT_EQ(Coordinates(ParseMove(c.text, side_to_move, 1)), c.expected) << c.text << " in " << c.position;
  }
}

TEST(ParseMove, AutoplayerTakesEveryPromotionAsAQueen) {
  SetPosition(kPromotion);
  // In this mode the bare "e7e8" is accepted, and even an explicit knight becomes a queen. The
  // flag is global, so it is cleared before the results are checked; left set, it would change how
  // later tests read promotions.
  auto232_enabled = 1;
  const std::string bare = Coordinates(ParseMove("e7e8", 1, 1));
  const std::string knight = Coordinates(ParseMove("e7e8n", 1, 1));
  auto232_enabled = 0;
  EXPECT_EQ(bare, "e7e8Q");
  EXPECT_EQ(knight, "e7e8Q");
}

TEST(ParseMove, ReportsWhyAMoveIsRefused) {
  struct {
    const char* position;
    const char* text;
    const char* message;
  } const cases[] = {
      {kStart, "e5", "illegal move.\n"},
      {kStart, "+", "illegal move.\n"},
      {kTwoKnights, "Nd2", "move is ambiguous.\n"},
      {"4k3/8/8/2n5/1P6/2n5/1P6/4K3 w", "b?c", "unrecognizable move.\n"},
  };
  verbose_level = 9;  // the messages are shown at every level above 0
  for (const auto& c : cases) {
    SetPosition(c.position);
    // Capture starts after the position is set, so the text compared comes from the parser alone.
    testing::internal::CaptureStdout();
    // The last argument is 0 here because this test wants the messages; the other parser calls
    // pass 1.
    const Move move = ParseMove(c.text, side_to_move, 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(move, 0u) << c.text;
    EXPECT_EQ(printed, c.message) << c.text;
  }
}

// The coordinates are turned into a move by ParseMove first, so a failure there stops the test
// before any SAN is compared.
struct FormatCase {
  const char* position;
  const char* coordinates;
  const char* san;
};

// Knights on d2 and g1 differ by file, giving Ngf3; knights on g1 and g5 share a file, so the rank
// is used instead. A pawn capture names its file even when no other pawn could take, and en
// passant is written like any capture. In the O-O case the rook arrives on f1 and checks the king
// on f8, yet no check mark is expected after castling.
const FormatCase kFormatCases[] = {
    {kStart, "g1f3", "Nf3"},
    {kStart, "e2e4", "e4"},
    {"4k3/8/8/8/8/8/3N4/4K1N1 w", "g1f3", "Ngf3"},
    {"4k3/8/8/6N1/8/8/8/4K1N1 w", "g1f3", "N1f3"},
    {"4k3/8/8/6N1/8/8/8/4K1N1 w", "g5f3", "N5f3"},
    {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq", "d8h4", "Qh4#"},
    {"5k2/8/8/8/8/8/8/4K2R w K", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b kq", "e8c8", "O-O-O"},
    {"2k5/4P3/8/8/8/8/8/4K3 w", "e7e8Q", "e8=Q+"},
    {"2k5/4P3/8/8/8/8/8/4K3 w", "e7e8N", "e8=N"},
    {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", "e5d6", "exd6"},
    {kPawnOrBishop, "b2c3", "bxc3"},
    {kPawnOrBishop, "e5c3", "Bxc3"},
};

TEST(FormatMove, WritesShortestSanWithCheckMarks) {
  for (const FormatCase& c : kFormatCases) {
    SetPosition(c.position);
    const Move move = ParseMove(c.coordinates, side_to_move, 1);
    ASSERT_NE(move, 0u) << c.coordinates << " in " << c.position;
    EXPECT_EQ(std::string(FormatMove(move, side_to_move)), c.san) << c.position;
  }
  EXPECT_EQ(std::string(FormatMove(0, 1)), "null");
}

// Positions rich in castling, promotions, en passant, pins and ambiguities.
const char* const kRoundTripPositions[] = {
    kStart,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b",
    "Q6Q/8/8/8/2k5/8/8/Q3K2Q w",
    "4k3/8/2N1N3/1N3N2/8/1N3N2/2N1N3/4K3 w",
    "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6",
};

// Every legal move of the position at ply reads back from its SAN, its check mark
// tells the truth, and no shorter form would have named it alone.
int disambiguated = 0;  // SANs that needed their origin, so the test saw some

// Needs a valid ply_state[ply] and the matching board, and leaves the board as it found it. A
// failed ASSERT returns only from this helper, not from the calling test.
void CheckRoundTrip(int ply, int wtm, const char* position) {
  Move moves[MAX_MOVES_PER_POSITION];
  const int count = LegalMoves(ply, wtm, moves);
  for (int i = 0; i < count; i++) {
    const std::string san = FormatMoveAt(BoardState, ply, moves[i], wtm);
    // The SAN must be read back before the move is made, because it describes the position at ply.
    ASSERT_EQ(ParseMoveAt(BoardState, ply, san.c_str(), wtm, 1), moves[i]) << san << " in " << position;
    DoMove(BoardState, ply, moves[i], wtm);
    const bool check = InCheck(BoardState, !wtm);
    Move replies[MAX_MOVES_PER_POSITION];
    ply_state[ply + 2] = ply_state[ply + 1];
    // Replies must be counted while the move is still on the board. None of them means mate if the
    // king is in check and stalemate otherwise, which gets no mark.
    const int reply_count = LegalMoves(ply + 1, !wtm, replies);
    UndoMove(BoardState, ply, moves[i], wtm);
    // A prefix test, so it covers castling on both wings.
    const bool castling = san.rfind("O-O", 0) == 0;
    const char last = san.back();
    if (!castling) {
      EXPECT_EQ(check, last == '+' || last == '#') << san << " in " << position;
      EXPECT_EQ(check && reply_count == 0, last == '#') << san << " in " << position;
    }
    // A piece move written with its origin would not be named alone without it.
    if (!castling && Piece(moves[i]) != PAWN) {
      std::string body = san;
      while (body.back() == '+' || body.back() == '#') body.pop_back();
      // The tail is the target square plus an x for a capture. "Ngxf3" has 5 characters, so the
      // tail starts at 5 - 2 - 1 = 2, giving origin "g" and tail "xf3". "Nf3" gives 3 - 2 = 1 and
      // an empty origin.
      const size_t tail_start = body.size() - 2 - (Captured(moves[i]) ? 1 : 0);
      const std::string origin = body.substr(1, tail_start - 1);
      const std::string tail = body.substr(tail_start);
      if (!origin.empty()) {
        const std::string shorter = body.substr(0, 1) + tail;
        // Without its origin the text must be refused or name another move; otherwise the writer
        // added an origin it did not need.
        EXPECT_NE(ParseMoveAt(BoardState, ply, shorter.c_str(), wtm, 1), moves[i]) << san << " in " << position;
      }
      // A full origin square is justified only if neither half is enough: for "Qh1e4" both "Qhe4"
      // and "Q1e4" must fail to name this move.
      if (origin.size() == 2) {
        for (char part : origin) {
          const std::string single = body.substr(0, 1) + part + tail;
          EXPECT_NE(ParseMoveAt(BoardState, ply, single.c_str(), wtm, 1), moves[i])
              << san << " in " << position;
        }
      }
      disambiguated += origin.empty() ? 0 : 1;
    }
  }
}

TEST(FormatMove, EverySanReadsBackAsTheSameMove) {
  for (const char* position : kRoundTripPositions) {
    SetPosition(position);
    const int wtm = side_to_move;
    CheckRoundTrip(0, wtm, position);
    // One ply deeper, from every legal move of the position.
    Move moves[MAX_MOVES_PER_POSITION];
    const int count = LegalMoves(0, wtm, moves);
    for (int i = 0; i < count; i++) {
      DoMove(BoardState, 0, moves[i], wtm);
      // Runs at ply 1 on the state DoMove has just written there. It has its own move buffers and
      // restores the board, so the outer list and the UndoMove below stay valid.
      CheckRoundTrip(1, !wtm, position);
      UndoMove(BoardState, 0, moves[i], wtm);
    }
  }
  // Guards against the origin checks passing merely because few SANs carried an origin.
  EXPECT_GT(disambiguated, 100);
}

}  // namespace
