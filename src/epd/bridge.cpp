#include "epd/bridge.h"

#include <cctype>
#include <cstring>
#include <string>

#include "board/new_position.h"
#include "board/position.h"
#include "board/position_rules.h"
#include "board/repetition.h"
#include "board/setup.h"
#include "driver/commands.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "epdkit/epd_san.h"

EPDPosition glue_position;
EPDGame* glue_game = nullptr;

namespace {

// Kinds of the toolkit indexed by the program's piece codes (pawn 1, knight 2,
// king 3, bishop 5, rook 6, queen 7), and back.
constexpr int kKitKind[8] = {EPD_EMPTY, EPD_PAWN,   EPD_KNIGHT, EPD_KING,
                             EPD_EMPTY, EPD_BISHOP, EPD_ROOK,   EPD_QUEEN};
constexpr int kProgramCode[7] = {EMPTY, PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};

uint8_t KitFlags(int rights, uint8_t king_side, uint8_t queen_side) {
  // Only 1, 2 and 3 are rights still held; 0 is lost and negative is castled.
  if (rights < 1 || rights > 3) return 0;
  return static_cast<uint8_t>(((rights & 1) ? king_side : 0) | ((rights & 2) ? queen_side : 0));
}

}  // namespace

void CopyPositionToKit(int ply, int side) {
  EPDClear(glue_position);
  for (int sq = 0; sq < 64; sq++) {
    const int code = BoardState.board[sq];
    if (code == 0) continue;
    glue_position.board[sq] = EPDMan(code > 0 ? EPD_WHITE : EPD_BLACK, kKitKind[code > 0 ? code : -code]);
  }
  glue_position.castling = KitFlags(ply_state[ply].white_castle_rights, EPD_CASTLE_WK, EPD_CASTLE_WQ) |
                           KitFlags(ply_state[ply].black_castle_rights, EPD_CASTLE_BK, EPD_CASTLE_BQ);
  glue_position.ep =
      ply_state[ply].ep_target_square ? static_cast<int8_t>(ply_state[ply].ep_target_square) : EPD_NO_SQUARE;
  glue_position.hmvc = ply_state[ply].fifty_count;
  glue_position.fmvn = full_move_number;
  glue_position.active = side ? EPD_WHITE : EPD_BLACK;
  EPDFindKings(glue_position);
}

const char* KitPositionProblem() {
  int8_t board[64];
  for (int sq = 0; sq < 64; sq++) {
    const uint8_t man = glue_position.board[sq];
    const int code = man ? kProgramCode[EPDKindOf(man)] : 0;
    board[sq] = static_cast<int8_t>(EPDColourOf(man) == EPD_WHITE ? code : -code);
    if (EPDKindOf(man) == EPD_PAWN && (EPDRankOf(sq) == 0 || EPDRankOf(sq) == 7))
      return "a pawn stands on the first or last rank";
  }
  return WhyImpossible(board, glue_position.active == EPD_WHITE);
}

void CopyPositionFromKit() {
  const EPDPosition& kit = glue_position;
  for (int sq = 0; sq < 64; sq++) {
    const uint8_t man = kit.board[sq];
    const int code = man ? kProgramCode[EPDKindOf(man)] : 0;
    BoardState.board[sq] = static_cast<int8_t>(EPDColourOf(man) == EPD_WHITE ? code : -code);
  }
  side_to_move = kit.active == EPD_WHITE ? 1 : 0;
  // A castling flag without its king and rook at home, or an en-passant target
  // no pawn can take on, would let the move generators play a move the board
  // cannot hold: such flags are dropped.
  auto holds = [&](int king_square, int rook_square, int sign) {
    return BoardState.board[king_square] == sign * KING && BoardState.board[rook_square] == sign * ROOK;
  };
  int white = 0, black = 0;
  if ((kit.castling & EPD_CASTLE_WK) && holds(4, 7, 1)) white += 1;
  if ((kit.castling & EPD_CASTLE_WQ) && holds(4, 0, 1)) white += 2;
  if ((kit.castling & EPD_CASTLE_BK) && holds(60, 63, -1)) black += 1;
  if ((kit.castling & EPD_CASTLE_BQ) && holds(60, 56, -1)) black += 2;
  int target = 0;
  if (kit.ep != EPD_NO_SQUARE) {
    const int sign = side_to_move ? 1 : -1;               // the side that may take
    const int passed = kit.ep + (side_to_move ? -8 : 8);  // the pawn that made the double step
    const int file = EPDFileOf(kit.ep);
    const bool taker = (file > 0 && BoardState.board[passed - 1] == sign * PAWN) ||
                       (file < 7 && BoardState.board[passed + 1] == sign * PAWN);
    if (passed >= 0 && passed < 64 && BoardState.board[passed] == -sign * PAWN &&
        BoardState.board[kit.ep] == 0 && taker) {
      target = kit.ep;
    }
  }
  ply_state[0].white_castle_rights = static_cast<int8_t>(white);
  ply_state[0].black_castle_rights = static_cast<int8_t>(black);
  ply_state[0].ep_target_square = static_cast<uint8_t>(target);
  ply_state[0].fifty_count = static_cast<uint8_t>(kit.hmvc < 0 ? 0 : kit.hmvc > 255 ? 255 : kit.hmvc);
  full_move_number = kit.fmvn < 1 ? 1 : kit.fmvn;
  SetBoardState(BoardState, 0);
  // What belonged to the old position: repetitions, killers and history, the
  // remembered line and mate, the book count, pondering and the game-over mark.
  ClearRepetitionLists(BoardState);
  ResetGameStateForNewPosition();
  ResetEvaluationState(0);
  ClearPonderState();
  game_over = 0;
  // A new position begins a new game: the old game's moves must not be read
  // back as this one's (take-backs, history, savegame, the PGN export).
  ClearGameRecord();
}

char* GameRecordToPgn() {
  EPDGame* game = EPDGameCreate();
  for (int i = 0; i < EPD_ROSTER_TAGS; i++) game->tags[i] = glue_game->tags[i];
  game->result = glue_game->result;
  EPDSetInitial(game->start);
  EPDPosition pos = game->start;
  {
    char slot[GAME_SLOT_SIZE + 1];
    for (int index = 0; ReadGameSlot(index, slot, sizeof slot); index++) {
      // A slot holds one SAN word, padded; an empty one holds none.
      char* word = slot;
      while (std::isspace(static_cast<unsigned char>(*word))) word++;
      char* end = word + std::strlen(word);
      while (end > word && std::isspace(static_cast<unsigned char>(end[-1]))) *--end = '\0';
      if (!*word) continue;
      EPDMove move;
      if (!EPDDecodeSan(pos, word, move)) {
        EPDGameRelease(game);
        return nullptr;
      }
      EPDGameAppend(*game, move);
      EPDExecuteUpdate(pos, move);
    }
  }
  const std::string pgn = EPDGameToPgn(*game);
  EPDGameRelease(game);
  char* text = new char[pgn.size() + 1];
  std::memcpy(text, pgn.c_str(), pgn.size() + 1);
  return text;
}
