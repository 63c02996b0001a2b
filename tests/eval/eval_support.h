// Shared set-up for the evaluation tests and benchmark: positions in a known
// evaluation state, colour-flipped twins, and positions reached by random play.
#pragma once

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../board/test_support.h"
#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/tables.h"
#include "driver/globals.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/phase.h"

// Remembers the evaluation and draw settings the first time a test changes
// them; they are put back when the test ends.
void SaveEvaluationGlobals();

// The evaluator the game's commands use (the first search worker's).
inline EvalState& Eval() { return MainWorker().eval; }

// Sets the position up as the root of a search for root: phase flags as given
// (before SetupEvaluation applies its own rules), no contempt, fresh margins.
inline void PrepareEvaluation(const std::string& fen, int root, int opening = 0) {
  EnsureTables();
  SaveEvaluationGlobals();
  LoadFenText(fen.c_str(), 0);
  ply_state[1] = ply_state[0];
  phase_opening = opening;
  phase_middle = opening ? 0 : 1;
  phase_end = 0;
  full_move_number = 1;
  root_side = root;
  fixed_draw_score = 1;
  draw_score = 0;
  test_mode = 0;
  SetupEvaluation(BoardState, root, full_move_number);
  Eval().max_king_swing = 1000;
  Eval().max_piece_swing = 1000;
}

// The same position with the board mirrored top to bottom and the colours,
// the side to move, the castling rights and the en-passant square exchanged.
inline std::string FlipFen(const std::string& fen) {
  const size_t blank = fen.find(' ');
  const std::string placement = fen.substr(0, blank);
  std::string rest = blank == std::string::npos ? "" : fen.substr(blank + 1);
  while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  const char side = rest.empty() ? 'w' : rest[0];
  std::vector<std::string> ranks(1);
  for (char c : placement) {
    if (c == '/') ranks.emplace_back();
    else if (std::isupper(static_cast<unsigned char>(c))) ranks.back() += static_cast<char>(std::tolower(c));
    else ranks.back() += static_cast<char>(std::toupper(c));
  }
  std::string flipped;
  for (size_t i = ranks.size(); i-- > 0;) {
    flipped += ranks[i];
    if (i) flipped += '/';
  }
  std::string rights, target;
  for (size_t i = 1; i < rest.size(); i++) {
    const char c = rest[i];
    if (c >= 'a' && c <= 'h' && i + 1 < rest.size() && rest[i + 1] >= '1' && rest[i + 1] <= '8') {
      target = std::string(1, c) + static_cast<char>('1' + ('8' - rest[i + 1]));
      i++;
    }
  }
  const auto has = [&rest](char c) { return rest.find(c, 1) != std::string::npos; };
  if (has('k')) rights += 'K';
  if (has('q')) rights += 'Q';
  if (has('K')) rights += 'k';
  if (has('Q')) rights += 'q';
  std::string text = flipped + (side == 'w' ? " b " : " w ") + rights;
  if (!target.empty()) text += " " + target;
  return text;
}

// Positions reached by playing random legal moves from the given start texts with
// a fixed seed; every position along each game is kept, games stop at mate.
inline std::vector<std::string> RandomPlayPositions(const std::vector<std::string>& starts, int games_per_start,
                                                    int plies, uint64_t seed) {
  EnsureTables();
  std::vector<std::string> positions;
  uint64_t state = seed;
  auto next = [&state]() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (const std::string& start : starts) {
    for (int game = 0; game < games_per_start; game++) {
      LoadFenText(start.c_str(), 0);
      int wtm = side_to_move;
      for (int ply = 0; ply < plies; ply++) {
        Move moves[MAX_MOVES_PER_POSITION];
        Move* end = GenQuietMoves(BoardState, 0, wtm, GenCaptures(BoardState, 0, wtm, moves));
        std::vector<Move> legal;
        for (Move* m = moves; m < end; m++) {
          DoMove(BoardState, 0, *m, wtm);
          if (!InCheck(BoardState, wtm)) legal.push_back(*m);
          UndoMove(BoardState, 0, *m, wtm);
        }
        if (legal.empty()) break;
        PlayGameMove(BoardState, legal[next() % legal.size()], wtm);
        wtm = !wtm;
        side_to_move = wtm;
        char text[256];
        WriteFen(text, wtm, 1);
        positions.emplace_back(text);
      }
    }
  }
  return positions;
}

// Opening, middle-game and ending starts of the evaluation benchmarks' random play.
inline const std::vector<std::string>& BenchmarkStarts() {
  static const std::vector<std::string> starts = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ",
      "r4rk1/1b3ppp/p3p3/1p2P3/3N4/1B6/PP3PPP/R4RK1 b",
      "8/5pk1/6p1/3P4/1p3P2/1P4P1/6K1/8 w",
      "8/8/3k4/8/2PK4/8/8/8 w",
  };
  return starts;
}
