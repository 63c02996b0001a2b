#include "eval/listing.h"

#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/phase.h"
#include "eval/score.h"
#include "eval/square_tables.h"
#include "platform/output.h"

namespace {

void PrintTablePair(const int* white, const int* black) {
  std::printf("                 white                      ");
  std::printf("                 black\n");
  for (int rank = 7; rank >= 0; rank--) {
    for (int file = 0; file < 8; file++) std::printf("%4d ", white[8 * rank + file]);
    std::printf("    ");
    for (int file = 0; file < 8; file++) std::printf("%4d ", black[8 * rank + file]);
    std::printf("\n");
  }
}

void PrintWeakFiles(const PawnResult& pawn_result) {
  std::printf(" -----------------weak-----------------");
  std::printf("      -----------------weak-----------------\n");
  for (int file = 0; file < 8; file++)
    std::printf("%4d ", (pawn_result.white_weak_files & (128 >> file)) ? 1 : 0);
  std::printf("    ");
  for (int file = 0; file < 8; file++)
    std::printf("%4d ", (pawn_result.black_weak_files & (128 >> file)) ? 1 : 0);
  std::printf("\n");
}

}  // namespace

void PrintScoreBreakdown(Position& pos, EvalState& es, Side side, int move_number) {
  // The root record is the current position before the phase is judged on it.
  pos.ply_state[1] = pos.ply_state[0];
  SetupEvaluation(pos, side, move_number);
  root_side = !side;
  const int total = EvaluatePosition(pos, es, 1, WHITE, -99999, 99999);
  const int material = pos.material_evaluation;
  const int trade = TradeScore(pos);
  const int development = DevelopmentScore(pos, es, 1);
  // The evaluation may have ended on drawn material before it looked at the
  // pawns: the terms below must see this position's pawns, not the last one's.
  // Without pawns there is no structure to score (a cleared table entry would
  // match the empty key and read back as the lowest packed score).
  es.all_pawns = pos.w_pawn | pos.b_pawn;
  int pawns = 0;
  if (pos.white_pawns + pos.black_pawns > 0) pawns = EvaluatePawnStructure(pos, es);
  else SetPawnlessResult(es);
  const int passers = EvaluatePassers(pos, es);
  const int race = EvaluatePawnRace(pos, es, side);
  const int outside = OutsidePasserScore(pos, es);
  const int pieces = total - material - trade - development - pawns - passers - race - outside;
  // The rams term was charged for the side not to move: keep that out of the
  // next search, which the tables were prepared for.
  ForgetPawnEntry(pos, es);
  LogPrint(1, "note: scores are for the white side\n");
  LogPrint(1, "material evaluation.................%s\n", FormatScoreWide(material));
  LogPrint(1, "trade bonus/penalty.................%s\n", FormatScoreWide(trade));
  LogPrint(1, "development.........................%s\n", FormatScoreWide(development));
  LogPrint(1, "pawn evaluation.....................%s\n", FormatScoreWide(pawns));
  LogPrint(1, "passed pawn evaluation..............%s\n", FormatScoreWide(passers));
  LogPrint(1, "passed pawn race evaluation.........%s\n", FormatScoreWide(race));
  LogPrint(1, "outside passed pawn evaluation......%s\n", FormatScoreWide(outside));
  LogPrint(1, "piece evaluation....................%s\n", FormatScoreWide(pieces));
  LogPrint(1, "total evaluation....................%s\n", FormatScoreWide(total));
}

int PrintEvaluationTable(const char* name, Position& pos, EvalState& es, Side side, int move_number) {
  static const struct {
    const char* name;
    const int* white;
    const int* black;
  } tables[] = {
      {"pawn", pawn_square_w, pawn_square_b},
      {"knight", knight_square_w.data(), knight_square_b.data()},
      {"bishop", bishop_square_w.data(), bishop_square_b.data()},
      {"rook", rook_square_w.data(), rook_square_b.data()},
      {"queen", queen_square_w.data(), queen_square_b.data()},
      {"king", king_end_square_w.data(), king_end_square_b.data()},
  };
  for (const auto& t : tables) {
    if (std::strcmp(name, t.name) != 0) continue;
    pos.ply_state[1] = pos.ply_state[0];
    SetupEvaluation(pos, side, move_number);
    PrintTablePair(t.white, t.black);
    if (t.white == pawn_square_w) {
      EvaluatePosition(pos, es, 1, side, -99999, 99999);
      // The weak files of this very structure, even when the value came from
      // the drawn-material test before the pawns were looked at.
      if (pos.white_pawns + pos.black_pawns > 0) {
        EvaluatePawnStructure(pos, es);
      } else {
        es.pawn_result.white_weak_files = 0;
        es.pawn_result.black_weak_files = 0;
      }
      PrintWeakFiles(es.pawn_result);
      if (root_side != side) ForgetPawnEntry(pos, es);
    }
    return 1;
  }
  return 0;
}
