#include "board/fen.h"

#include <cstring>
#include <initializer_list>
#include <tuple>

#include "board/display.h"
#include "board/game.h"
#include "board/new_position.h"
#include "board/position_rules.h"
#include "board/repetition.h"
#include "board/setup.h"
#include "board/tables.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/text.h"

namespace {

constexpr char kPlacementLetters[] = "qrb*knp*PNK*BRQ*12345678/";
constexpr char kTailLetters[] = "KQkqabcdefgh ";

int IndexIn(const char* table, char c) {
  if (c == '\0') return -1;
  const char* p = std::strchr(table, c);
  return p ? static_cast<int>(p - table) : -1;
}

// The en-passant square of the text may be the target itself or the square of the
// pawn that made the double step; the latter lies on the rank nearer the mover.
int NormaliseTarget(int square, Side side) {
  if (side && Rank(square) == 4) return square + 8;
  if (!side && Rank(square) == 3) return square - 8;
  return square;
}

// A target survives only when it lies behind an enemy pawn that just made a double
// step from an empty start square, and a pawn of the side to move can take it.
bool TargetUsable(const int8_t* board, int target, Side side) {
  if (target <= 0 || target > 63) return false;
  if (Rank(target) != (side ? 5 : 2) || board[target] != 0) return false;
  const int pawn = side ? target - 8 : target + 8;
  const int start = side ? target + 8 : target - 8;
  if (board[pawn] != (side ? -PAWN : PAWN) || board[start] != 0) return false;
  // Pawns of the side to move that attack the target.
  const Bitboard capturers = side ? black_pawn_targets[target] : white_pawn_targets[target];
  for (int square = 0; square < 64; square++) {
    if ((capturers & square_bit[square]) && board[square] == (side ? PAWN : -PAWN)) return true;
  }
  return false;
}

// The flags of rights that a king on its home square and the rook on its corner
// allow.
int AllowedRights(const int8_t* board, int rights, int king, int home, int queen_rook, int king_rook) {
  if (board[home] != king) return 0;
  int allowed = 0;
  if ((rights & 2) && board[queen_rook] == king / KING * ROOK) allowed |= 2;
  if ((rights & 1) && board[king_rook] == king / KING * ROOK) allowed |= 1;
  return allowed;
}

// Castling flags must match a king on its home square and the rook on its corner.
bool CastlingMatchesBoard(const int8_t* board, int white_rights, int black_rights) {
  if (white_rights & 3) {
    if (board[E1] != KING) return false;
    if ((white_rights & 2) && board[A1] != ROOK) return false;
    if ((white_rights & 1) && board[H1] != ROOK) return false;
  }
  if (black_rights & 3) {
    if (board[E8] != -KING) return false;
    if ((black_rights & 2) && board[A8] != -ROOK) return false;
    if ((black_rights & 1) && board[H8] != -ROOK) return false;
  }
  return true;
}

}  // namespace

void LoadFen(FILE* stream, int use_initial_text) {
  if (use_initial_text) {
    LoadFenText(initial_position_text, 1);
    return;
  }
  char line[81];
  if (!std::fgets(line, sizeof line, stream)) line[0] = '\0';
  LoadFenText(line, 0);
}

namespace {

// A position text taken apart: the men, the side to move and the root state.
struct FenFields {
  bool strict;  // a front end's text: the side must be given, castling flags are repaired
  int8_t board[64];
  Side side;
  int white_rights;
  int black_rights;
  int target;
};

// Reads the dialect from text (its newline already dropped) into fields, printing
// what is wrong with it. False when the placement or the men make no playable
// position; a bad tail is reported but passed over.
bool ParseFen(const char* text, FenFields* fields) {
  int8_t* scratch = fields->board;
  std::memset(scratch, 0, 64);
  const char* p = text;
  while (*p == ' ') p++;
  int rank = 7;
  int file = 0;
  int slashes = 0;
  for (;; p++) {
    const int index = IndexIn(kPlacementLetters, *p);
    // Characters outside the table, and its '*' fillers, end the field.
    if (index < 0 || (index < 16 && (index & 3) == 3)) break;
    if (*p == '/') {
      rank--;
      file = 0;
      if (++slashes == 8) break;
      continue;
    }
    const int count = index >= 16 ? index - 15 : 1;
    if (file + count > 8) {
      ReportProblem("more than 8 squares on one rank\n");
      return false;
    }
    if (index < 16) scratch[8 * rank + file] = static_cast<int8_t>(index - 7);
    file += count;
  }
  // Whatever ended the field is passed over; the side to move follows.
  if (*p) p++;
  while (*p == ' ') p++;
  int side = 0;
  if (*p == 'w') side = 1;
  else if (*p != 'b') {
    ReportProblem("side to move is bad\n");
    // A front end's text names the side to move: none is no position.
    if (fields->strict) return false;
  }
  if (*p) p++;

  int white_rights = 0;
  int black_rights = 0;
  int target = 0;
  bool reported = false;
  for (; *p; p++) {
    const int index = IndexIn(kTailLetters, *p);
    if (index >= 4 && index <= 11 && p[1] >= '1' && p[1] <= '8') {
      target = NormaliseTarget(MakeSquare(p[1] - '1', *p - 'a'), side);
      p++;
      continue;
    }
    switch (index) {
      case 0: white_rights += 1; continue;
      case 1: white_rights += 2; continue;
      case 2: black_rights += 1; continue;
      case 3: black_rights += 2; continue;
      case 12: continue;
      default:
        // A front end writes standard FEN: its "-" fields and move counters are no fault.
        if (fields->strict && (*p == '-' || (*p >= '0' && *p <= '9'))) continue;
        if (!reported) ReportProblem("position ok, color/castle/enpassant is bad.\n");
        reported = true;
        continue;
    }
  }

  // A position the program cannot play is refused like an overfull rank.
  if (const char* reason = WhyImpossible(scratch, side)) {
    ReportProblem("%s\n", reason);
    return false;
  }
  fields->side = side;
  fields->white_rights = white_rights;
  fields->black_rights = black_rights;
  fields->target = target;
  return true;
}

// Puts the fields on the board as the root position; the target is kept only
// when a capture onto it is possible.
void PlaceFen(const FenFields& fields) {
  side_to_move = fields.side;
  std::memcpy(BoardState.board, fields.board, sizeof fields.board);
  ply_state[0] = PlyState{static_cast<uint8_t>(fields.target), static_cast<int8_t>(fields.white_rights),
                          static_cast<int8_t>(fields.black_rights), 0};
  if (!TargetUsable(BoardState.board, ply_state[0].ep_target_square, side_to_move)) {
    ply_state[0].ep_target_square = 0;
  }
  SetBoardState(BoardState, 0);
}

}  // namespace

void LoadFenText(const char* source, int from_initial_text, FenReading reading) {
  char text[81];
  std::strncpy(text, source, 80);
  text[80] = '\0';
  const size_t read_length = std::strlen(text);
  if (log_stream) {
    std::fprintf(log_stream, "%s%s", text, (read_length && text[read_length - 1] == '\n') ? "" : "\n");
  }
  // Drop the line's newline (a line cut at its maximum length has none).
  if (read_length && text[read_length - 1] == '\n') text[read_length - 1] = '\0';

  // A position the program cannot play leaves the current position as it was.
  FenFields fields;
  fields.strict = reading == FEN_FROM_FRONT_END;
  if (!ParseFen(text, &fields)) return;
  if (!CastlingMatchesBoard(fields.board, fields.white_rights, fields.black_rights)) {
    if (fields.strict) {
      // The rights the board does not allow go; the position is the text's.
      const int white = AllowedRights(fields.board, fields.white_rights, KING, E1, A1, H1);
      const int black = AllowedRights(fields.board, fields.black_rights, -KING, E8, A8, H8);
      char dropped[8];
      int n = 0;
      for (const auto& [rights, allowed, letters] :
           {std::tuple{fields.white_rights, white, "KQ"}, std::tuple{fields.black_rights, black, "kq"}}) {
        if ((rights & 1) && !(allowed & 1)) dropped[n++] = letters[0];
        if ((rights & 2) && !(allowed & 2)) dropped[n++] = letters[1];
      }
      dropped[n] = '\0';
      ReportProblem("castling rights %s do not match the board; dropped.\n", dropped);
      fields.white_rights = white;
      fields.black_rights = black;
      PlaceFen(fields);
    } else {
      ReportProblem("ERROR-- castling status does not match board position\n");
      // The configured initial text would only fail again: use the standard position.
      side_to_move = fields.side;
      if (from_initial_text) StandardStartingPosition();
      else InitialPosition();
      SetBoardState(BoardState, 0);
    }
  } else {
    PlaceFen(fields);
  }
  if (log_stream) PrintBoard(log_stream);
  AppendRepetition(BoardState, side_to_move, BoardState.hash_key);
  ply_state[0].fifty_count = 0;
  ResetGameStateForNewPosition();
  ResetEvaluationState(0);
}

int SetUpFenQuietly(const char* text) {
  char line[81];
  CopyText(line, sizeof line, text);
  const size_t length = std::strlen(line);
  if (length && line[length - 1] == '\n') line[length - 1] = '\0';
  FenFields fields;
  fields.strict = false;
  if (!ParseFen(line, &fields)) return 0;
  if (!CastlingMatchesBoard(fields.board, fields.white_rights, fields.black_rights)) {
    ReportProblem("ERROR-- castling status does not match board position\n");
    return 0;
  }
  PlaceFen(fields);
  return 1;
}

int WriteFen(char* out, Side side, int blank_before_target) {
  return WriteFenFrom(BoardState.board, ply_state[0], out, side, blank_before_target);
}

int WriteFenFrom(const int8_t* board, const PlyState& root, char* out, Side side, int blank_before_target) {
  constexpr char kLetters[] = "qrb*knp PNK*BRQ";
  char* p = out;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      const int code = board[8 * rank + file];
      if (code == 0) {
        empty++;
        continue;
      }
      if (empty) *p++ = static_cast<char>('0' + empty);
      empty = 0;
      *p++ = kLetters[code + 7];
    }
    if (empty) *p++ = static_cast<char>('0' + empty);
    if (rank) *p++ = '/';
  }
  *p++ = ' ';
  *p++ = side ? 'w' : 'b';
  *p++ = ' ';
  const int white_rights = root.white_castle_rights;
  const int black_rights = root.black_castle_rights;
  if (white_rights > 0 && (white_rights & 1)) *p++ = 'K';
  if (white_rights > 0 && (white_rights & 2)) *p++ = 'Q';
  if (black_rights > 0 && (black_rights & 1)) *p++ = 'k';
  if (black_rights > 0 && (black_rights & 2)) *p++ = 'q';
  const int target = root.ep_target_square;
  if (target) {
    if (blank_before_target) *p++ = ' ';
    *p++ = static_cast<char>('a' + File(target));
    *p++ = static_cast<char>('1' + Rank(target));
  }
  *p = '\0';
  return static_cast<int>(p - out);
}
