#include "eval/endgame_scale.h"

#include "board/bitscan.h"

namespace {

// Piece units (knight 2, bishop 3, rook 5, queen 9): a minor piece more at most.
constexpr int kMinorLead = 3;
constexpr int kRookUnits = 5;

// Without pawns, a minor piece more rarely wins: it keeps a sixteenth against a
// lone minor or none, a quarter against more.
constexpr int kPawnlessScaleAgainstMinor = 1;
constexpr int kPawnlessScale = 4;
// Rook and pawn against rook with the defending king in front of the pawn.
constexpr int kRookPawnScale = 4;

}  // namespace

int EndgameScale(const BoardStateRecord& b, Side stronger) {
  const int own = stronger ? b.white_pieces : b.black_pieces;
  const int other = stronger ? b.black_pieces : b.white_pieces;
  const int own_pawns = stronger ? b.white_pawns : b.black_pawns;
  const int other_pawns = stronger ? b.black_pawns : b.white_pawns;
  if (own_pawns == 0 && own - other <= kMinorLead && own >= kRookUnits)
    return other <= kMinorLead ? kPawnlessScaleAgainstMinor : kPawnlessScale;
  if (own == kRookUnits && other == kRookUnits && own_pawns == 1 && other_pawns == 0 &&
      (stronger ? b.w_rook : b.b_rook) && (stronger ? b.b_rook : b.w_rook)) {
    const int pawn = LowestSquare(stronger ? b.w_pawn : b.b_pawn);
    const int defender = stronger ? b.black_king : b.white_king;
    // Ranks counted from the stronger side's end of the board.
    const auto ahead = [stronger](int square) { return stronger ? Rank(square) : 7 - Rank(square); };
    const int files = File(defender) - File(pawn);
    if (files >= -1 && files <= 1 && ahead(defender) > ahead(pawn)) return kRookPawnScale;
  }
  return kScaleFull;
}
