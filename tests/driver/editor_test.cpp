#include "driver/editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/repetition.h"
#include "board/setup.h"
#include "board/test_support.h"
#include "driver/globals.h"
#include "driver/interpreter.h"

namespace {

// Feeds the words to the editor as its command stream and returns what it printed.
std::string Edit(const char* words, int* result = nullptr) {
  EnsureTables();
  FILE* input = std::tmpfile();
  std::fputs(words, input);
  std::rewind(input);
  FILE* saved = command_source;
  command_source = input;
  testing::internal::CaptureStdout();
  const int edited = EditBoard();
  if (result) *result = edited;
  command_source = saved;
  std::fclose(input);
  return testing::internal::GetCapturedStdout();
}

TEST(EditBoard, PlacesMenAndDerivesCastling) {
  SetPosition(kStartFen);
  Edit("# Ke1 Ra1 c ke8 .");
  EXPECT_EQ(BoardState.board[E1], KING);
  EXPECT_EQ(BoardState.board[A1], ROOK);
  EXPECT_EQ(BoardState.board[E8], -KING);
  EXPECT_EQ(BoardState.TotalPieces, 3);
  EXPECT_EQ(ply_state[0].white_castle_rights, 2);
  EXPECT_EQ(ply_state[0].black_castle_rights, 0);
  EXPECT_EQ(side_to_move, 1);
  EXPECT_EQ(full_move_number, 1);

  Edit("black Qd8 c qd1 end");
  EXPECT_EQ(BoardState.board[D8], -QUEEN);
  EXPECT_EQ(BoardState.board[D1], QUEEN);
  Edit("xd1 end");
  EXPECT_EQ(BoardState.board[D1], 0);
}

// A front end sets up Black to move by playing a move first; its edit words
// start with White's men and must keep Black to move.
TEST(EditBoard, FrontEndEditingStartsWithWhiteAndKeepsTheSideToMove) {
  SetPosition(kStartFen);
  side_to_move = 0;
  xboard_mode = 1;
  Edit("# Ke1 Pe2 c ke8 pd7 .");
  xboard_mode = 0;
  EXPECT_EQ(BoardState.board[E1], KING);
  EXPECT_EQ(BoardState.board[E2], PAWN);
  EXPECT_EQ(BoardState.board[E8], -KING);
  EXPECT_EQ(BoardState.board[D7], -PAWN);
  EXPECT_EQ(side_to_move, 0);
  EXPECT_EQ(repetition_fill[0], 1);
  EXPECT_EQ(repetition_keys[0][0], BoardState.hash_key);
  // The same words at the console take the colour from the side to move.
  side_to_move = 0;
  Edit("# Ke1 c ke8 .");
  EXPECT_EQ(BoardState.board[E1], -KING);
  EXPECT_EQ(side_to_move, 1);
}

TEST(EditBoard, RejectsBadWordsAndLeavesTheBoard) {
  SetPosition(kStartFen);
  EXPECT_EQ(Edit("Pj9 zz4 *e4 Pi1 Pe . "),
            "unrecognized square Pj9\nunrecognized piece zz4\nunrecognized piece *e4\n"
            "unrecognized square Pi1\nunrecognized square Pe\n");
  EXPECT_EQ(BoardState.TotalPieces, 32);
  // A word longer than the editor's buffer is cut, never overflowing it.
  const std::string long_word(500, 'P');
  EXPECT_NE(Edit((long_word + " .").c_str()).find("unrecognized square"), std::string::npos);
}

TEST(EditBoard, RefusesImpossibleBoardsAndKeepsThePosition) {
  struct Case {
    const char* words;
    const char* message;
  };
  const Case boards[] = {
      {"# .", "each side must have exactly one king\n"},
      {"# Ke1 .", "each side must have exactly one king\n"},
      {"# Ke1 Kd1 c ke8 .", "each side must have exactly one king\n"},
      {"c xe8 end", "each side must have exactly one king\n"},
      {"Pa8 .", "a pawn stands on the first or last rank\n"},
      {"black pb1 .", "a pawn stands on the first or last rank\n"},
  };
  for (const auto& [words, message] : boards) {
    SetPosition("r3k2r/8/8/8/8/8/8/R3K2R b KQkq");
    const BoardStateRecord before = BoardState;
    int result = -1;
    EXPECT_EQ(Edit(words, &result), message) << words;
    EXPECT_EQ(result, 0) << words;
    EXPECT_EQ(std::memcmp(BoardState.board, before.board, sizeof before.board), 0) << words;
    EXPECT_EQ(BoardState.hash_key, before.hash_key) << words;
    EXPECT_EQ(side_to_move, 0) << words;
    EXPECT_EQ(ply_state[0].white_castle_rights, 3) << words;
  }
  // Through the command: the game keeps its starting position too.
  initial_position_text[0] = '\0';
  FILE* input = std::tmpfile();
  std::fputs("# .", input);
  std::rewind(input);
  command_source = input;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ExecuteCommand("edit"), COMMAND_DONE);
  testing::internal::GetCapturedStdout();
  command_source = stdin;
  std::fclose(input);
  EXPECT_EQ(std::string(initial_position_text), "");
}

TEST(EditBoard, FullOuterRanksOnlyCastleInTheStartingArrangement) {
  SetPosition(kStartFen);
  Edit(".");
  EXPECT_EQ(ply_state[0].white_castle_rights, 3);
  EXPECT_EQ(ply_state[0].black_castle_rights, 3);
  // Swap the a1 rook and b1 knight: all four outer ranks stay full, no rights at all.
  Edit("Na1 Rb1 .");
  EXPECT_EQ(ply_state[0].white_castle_rights, 0);
  EXPECT_EQ(ply_state[0].black_castle_rights, 0);
}

}  // namespace
