#include "driver/ponder.h"

#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/game.h"
#include "board/legal_moves.h"
#include "board/make_move.h"
#include "board/notation_out.h"
#include "board/repetition.h"
#include "driver/activity.h"
#include "driver/console_report.h"
#include "driver/search_start.h"
#include "platform/output.h"
#include "search/killers.h"
#include "search/time_manager.h"
#include "search/transposition.h"

Move ponder_moves[MAX_MOVES_PER_POSITION];
int ponder_move_count = 0;
Side ponder_side = 0;
int ponder_enabled = 1;
Move expected_reply = 0;
int ponder_completed = 0;
int predicted_move_made = 0;
char ponder_san[80] = "none";

namespace {

// The puzzle needs at least this many hundredths to be worth starting.
constexpr int kLeastPuzzleTime = 3;

// A short search of the opponent's options picks the reply to expect; its line
// without that reply orders the ponder search.
void PuzzleOverReply(Side side) {
  SearchLimits limits = GameSearchLimits();
  limits.kind = SEARCH_PONDER_MOVE;
  if (AllocateTime(limits, SEARCH_PONDER_MOVE, false).target < kLeastPuzzleTime) return;
  puzzle_active = 1;
  ply_state[1] = ply_state[0];
  LogPrint(2, "              puzzling over a move to ponder.\n");
  last_line.line_end = 0;
  last_line.line_depth = 0;
  limits = GameSearchLimits();
  limits.kind = SEARCH_PONDER_MOVE;
  ClearKillers(MainWorker());
  const SearchResult& result = SearchGame(side, limits);
  ClearKillers(MainWorker());
  puzzle_active = 0;
  const LineRecord& puzzle = result.line;
  if (puzzle.line_end >= 1) expected_reply = puzzle.path[1];
  if (!expected_reply) return;
  for (int i = 1; i < puzzle.line_end; i++) last_line.path[i] = puzzle.path[i + 1];
  last_line.line_end = puzzle.line_end >= 1 ? static_cast<uint8_t>(puzzle.line_end - 1) : 0;
  last_line.line_depth = 0;
  if (!LegalAtRoot(expected_reply, side)) {
    LogPrint(0, "puzzle returned an illegal move!\n");
    LogPrint(0, "move= from=%d to=%d piece=%d captured=%d promote=%d\n", From(expected_reply),
             To(expected_reply), Piece(expected_reply), Captured(expected_reply), Promote(expected_reply));
    expected_reply = 0;
  }
}

// The opponent's legal moves, captures first, for matching typed input.
void BuildPonderMoves(Side side) {
  ponder_move_count = GenLegalMoves(BoardState, 0, side, ponder_moves);
  ponder_side = side;
}

int Occurrences(int list, uint64_t key) {
  int count = 0;
  for (int i = 0; i < repetition_fill[list]; i++) count += repetition_keys[list][i] == key;
  return count;
}

}  // namespace

bool LegalAtRoot(Move move, Side side) { return IsLegalMove(BoardState, 0, side, move); }

int RunPonder(Side side) {
  ponder_completed = 0;
  // Mated or stalemated: there is no reply to predict.
  BuildPonderMoves(side);
  if (ponder_move_count == 0) expected_reply = 0;
  // A remembered reply no longer legal here (a hash collision) is not pondered.
  if (!expected_reply) expected_reply = TransLookupMove(BoardState.hash_key, side);
  if (expected_reply && !LegalAtRoot(expected_reply, side)) expected_reply = 0;
  if (!expected_reply && ponder_move_count > 0) PuzzleOverReply(side);
  if (!expected_reply) {
    std::strcpy(ponder_san, "none");
    return 0;
  }
  const char* san = FormatMove(expected_reply, side);
  LogPrint(2, "%s(%d): %s [pondering]\n", side ? "White" : "Black", full_move_number, san);
  std::snprintf(ponder_san, sizeof ponder_san, "%s", san);

  // The predicted reply becomes the root of the ponder search.
  const PlyState game_root = ply_state[0];
  uint64_t saved_keys[2][REPETITION_LIST_SIZE];
  int saved_fill[2];
  std::memcpy(saved_keys, repetition_keys, sizeof saved_keys);
  std::memcpy(saved_fill, repetition_fill, sizeof saved_fill);
  DoMove(BoardState, 0, expected_reply, side);
  const int fifty = ply_state[1].fifty_count;
  // Scores stored without the coming fifty-move draw in view are not relied on.
  if (fifty == 90 || fifty == 91) SoftClearHashTables();
  opponent_last_move = expected_reply;
  AppendRepetition(BoardState, !side, BoardState.hash_key);
  if (fifty >= 100 || Occurrences(!side, BoardState.hash_key) >= 3)
    LogPrint(0, "game is a draw by repetition\n");
  if (whisper_level) std::strcpy(last_line_text, "n/a");
  ply_state[0] = ply_state[1];
  if (ply_state[0].white_castle_rights < 0) ply_state[0].white_castle_rights = 0;
  if (ply_state[0].black_castle_rights < 0) ply_state[0].black_castle_rights = 0;

  ponder_active = 1;
  const SearchResult& result = SearchGame(!side, GameSearchLimits());
  ponder_active = 0;
  // After a hit the search ran on as the program's own.
  think_active = 0;
  if (!result.aborted) ponder_completed = 1;

  std::memcpy(repetition_keys, saved_keys, sizeof saved_keys);
  std::memcpy(repetition_fill, saved_fill, sizeof saved_fill);
  opponent_last_move = 0;
  ply_state[0] = game_root;
  UndoMove(BoardState, 0, expected_reply, side);
  return predicted_move_made ? 1 : 0;
}
