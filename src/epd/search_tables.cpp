/*
 * Keeps the mapped tablebase files and answers the search's probes by translating the program's
 * position into the toolkit's list of men. tablebase_men follows the mapping and is -1 whenever
 * nothing is open.
 */
#include "epd/search_tables.h"

#include "board/bitscan.h"
#include "board/tables.h"
#include "epdkit/epd_tbmap.h"
#include "search/tablebase_hook.h"

int tablebase_men = -1;

namespace {

EPDMappedTablebases mapped;

// The toolkit's man code of each piece code of the program (White positive).
constexpr uint8_t ManOf(int code) {
  // The sign carries the colour, so -PAWN becomes man code 9. Kings must not be passed, as
  // whatever is not listed becomes a queen.
  const int kind = code < 0 ? -code : code;
  const int epd_kind = kind == PAWN     ? EPD_PAWN
                       : kind == KNIGHT ? EPD_KNIGHT
                       : kind == BISHOP ? EPD_BISHOP
                       : kind == ROOK   ? EPD_ROOK
                                        : EPD_QUEEN;
  return EPDMan(code > 0 ? EPD_WHITE : EPD_BLACK, epd_kind);
}

}  // namespace

int OpenSearchTablebases(const char* directory) {
  tablebase_men = -1;
  const int classes = mapped.Open(directory);
  tablebase_men = mapped.MostMen();
  return classes;
}

void CloseSearchTablebases() {
  tablebase_men = -1;
  mapped.Close();
}

bool ProbeTablebase(const Position& pos, int ply, Side side, int* stored) {
  const PlyState& state = pos.ply_state[ply];
  // Positions with an en-passant target or castling rights are not looked up.
  if (state.ep_target_square || state.white_castle_rights > 0 || state.black_castle_rights > 0) return false;
  EPDTablebaseMen men;
  men.white_king = pos.white_king;
  men.black_king = pos.black_king;
  men.active = side == WHITE ? EPD_WHITE : EPD_BLACK;
  men.count = 0;
  Bitboard others = Occupied(pos) & ~square_bit[pos.white_king] & ~square_bit[pos.black_king];
  while (others) {
    // Tested before storing, so a crowded board cannot overrun the arrays.
    if (men.count == EPD_TB_MAX_MEN) return false;
    const int square = LowestSquare(others);
    others &= square_gap[square];
    men.man[men.count] = ManOf(pos.board[square]);
    men.square[men.count++] = square;
  }
  int16_t value;
  // *stored is written only on success.
  if (!mapped.Probe(men, value)) return false;
  *stored = value;
  return true;
}
