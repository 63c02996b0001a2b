#include "driver/editor.h"

#include <cstdio>
#include <cstring>

#include "board/display.h"
#include "board/new_position.h"
#include "board/position_rules.h"
#include "board/repetition.h"
#include "board/setup.h"
#include "book/book.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "platform/input.h"
#include "platform/output.h"

namespace {

// The position of a letter divided by 2 is its piece code; '*' fills code 4.
constexpr char kEditLetters[] = "xXPpNnKk**BbRrQq";

constexpr int8_t kStartingBackRank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};

bool OuterRanksFull() {
  for (int square = 0; square < 16; square++) {
    if (!BoardState.board[square] || !BoardState.board[63 - square]) return false;
  }
  return true;
}

bool StartingBackRanks() {
  for (int file = 0; file < 8; file++) {
    if (BoardState.board[file] != kStartingBackRank[file]) return false;
    if (BoardState.board[56 + file] != -kStartingBackRank[file]) return false;
  }
  return true;
}

void DeriveCastlingRights() {
  ply_state[0] = PlyState{0, 0, 0, 0};
  if (OuterRanksFull() && !StartingBackRanks()) return;
  const int8_t* board = BoardState.board;
  if (board[E1] == KING) {
    if (board[A1] == ROOK) ply_state[0].white_castle_rights |= 2;
    if (board[H1] == ROOK) ply_state[0].white_castle_rights |= 1;
  }
  if (board[E8] == -KING) {
    if (board[A8] == -ROOK) ply_state[0].black_castle_rights |= 2;
    if (board[H8] == -ROOK) ply_state[0].black_castle_rights |= 1;
  }
}

void FinishEditing(Side side) {
  DeriveCastlingRights();
  SetBoardState(BoardState, 0);
  if (log_stream) PrintBoard(log_stream);
  side_to_move = side;
  full_move_number = 1;
  ClearRepetitionLists(BoardState);
  AppendRepetition(BoardState, side, BoardState.hash_key);
  ply_state[0].fifty_count = 0;
  moves_since_book = 0;
  ResetEvaluationState(0);
}

}  // namespace

int EditBoardWord(const char* word) {
  if (!std::strcmp(word, "white")) {
    side_to_move = 1;
  } else if (!std::strcmp(word, "black")) {
    side_to_move = 0;
  } else if (!std::strcmp(word, "#")) {
    std::memset(BoardState.board, 0, sizeof BoardState.board);
  } else if (!std::strcmp(word, "c")) {
    side_to_move = !side_to_move;
  } else if (!std::strcmp(word, "d")) {
    PrintBoard(stdout);
  } else if (!std::strcmp(word, "end") || !std::strcmp(word, ".")) {
    return 1;
  } else {
    const char* letter = word[0] ? std::strchr(kEditLetters, word[0]) : nullptr;
    const int code = letter ? static_cast<int>(letter - kEditLetters) / 2 : -1;
    if (code < 0 || code == 4) {
      std::printf("unrecognized piece %s\n", word);
    } else if (word[1] < 'a' || word[1] > 'h' || word[2] < '1' || word[2] > '8') {
      // Only a file letter a-h and a rank digit 1-8 name a square.
      std::printf("unrecognized square %s\n", word);
    } else {
      const int square = 8 * (word[2] - '1') + (word[1] - 'a');
      BoardState.board[square] = static_cast<int8_t>(side_to_move ? code : -code);
    }
  }
  return 0;
}

int EditBoard() {
  // What the words change, kept so that a position the program cannot play is undone.
  int8_t board_before[64];
  std::memcpy(board_before, BoardState.board, sizeof board_before);
  const int side_before = side_to_move;
  // A front end's edit mode places White's men first and leaves the side to move
  // as it was (it makes a move before "edit" to set up Black to move); at the
  // console the colour starts as the side to move and White moves afterwards.
  if (xboard_mode) side_to_move = 1;
  const int side = xboard_mode ? side_before : 1;
  char word[ARGUMENT_SIZE];
  for (;;) {
    if (command_source == stdin && !xboard_mode) {
      std::printf(side_to_move ? "edit(white): " : "edit(black): ");
      std::fflush(stdout);
    }
    // The end of the input leaves the editor as "end" would.
    if (!ReadToken(command_source, word, sizeof word)) std::strcpy(word, "end");
    if (xboard_mode) LogPrint(1, "edit.command:%s\n", word);
    if (EditBoardWord(word)) break;
  }
  // The game goes on from the edited board; a board the program cannot play from
  // is undone.
  if (const char* reason = WhyImpossible(BoardState.board, side)) {
    std::printf("%s\n", reason);
    std::memcpy(BoardState.board, board_before, sizeof board_before);
    side_to_move = side_before;
    return 0;
  }
  FinishEditing(side);
  return 1;
}
