/*
 * Turns a position into a storage slot in two steps: its material picks one of the 146 classes,
 * then its squares give an index inside that class. EPDClassSlotOf runs both steps, finding the
 * class and whether the colours must be exchanged, putting the men into layout order and leaving
 * EPDClassIndexOf to fold mirror images together. The class names are the source of the layouts
 * and of the side-code table, so their spelling fixes the order of the index digits. The lookup
 * tables are built at compile time or on first use and only read afterwards.
 */
#include "epdkit/epd_tbclass.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

constexpr char kOrder[] = "QRBNP";

struct ClassTable {
  std::array<std::string, EPD_TB_CLASSES> names;
  std::unordered_map<std::string, int> index;  // of each name, for the lookups of every probe
};

ClassTable BuildTable() {
  ClassTable t;
  int n = 0;
  auto add = [&](const std::string& white, const std::string& black) {
    t.names[n++] = "K" + white + "K" + black;
  };
  // The six groups add 35, 75, 15, 15, 5 and 1 names, which fill the 146 entries exactly; a
  // changed loop must keep that sum equal to EPD_TB_CLASSES.
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int k = j; k < 5; k++) add({kOrder[i], kOrder[j], kOrder[k]}, "");
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++)
      for (int b = 0; b < 5; b++) add({kOrder[i], kOrder[j]}, {kOrder[b]});
  for (int i = 0; i < 5; i++)
    for (int j = i; j < 5; j++) add({kOrder[i], kOrder[j]}, "");
  // Black's man starts at White's, so White never has the weaker one: KQKR gets a name, while KRKQ
  // is reached by exchanging the colours.
  for (int i = 0; i < 5; i++)
    for (int b = i; b < 5; b++) add({kOrder[i]}, {kOrder[b]});
  for (int i = 0; i < 5; i++) add({kOrder[i]}, "");
  add("", "");
  for (int i = 0; i < EPD_TB_CLASSES; i++) t.index[t.names[i]] = i;
  return t;
}

const ClassTable& Table() {
  // C++ initialises a local static once, even when several threads arrive together.
  static const ClassTable table = BuildTable();
  return table;
}

int KindOfLetter(char letter) {
  switch (letter) {
    case 'Q': return EPD_QUEEN;
    case 'R': return EPD_ROOK;
    case 'B': return EPD_BISHOP;
    case 'N': return EPD_KNIGHT;
    default: return EPD_PAWN;
  }
}

// The strength order of the signature: queen first, pawn last.
int Rank(int kind) {
  switch (kind) {
    case EPD_QUEEN: return 0;
    case EPD_ROOK: return 1;
    case EPD_BISHOP: return 2;
    case EPD_KNIGHT: return 3;
    default: return 4;
  }
}

// The eight mirror images of a square: bit 0 mirrors the files, bit 1 the
// ranks, bit 2 exchanges files and ranks.
constexpr int Mirror(int sq, int t) {
  int file = sq & 7, rank = sq >> 3;
  if (t & 1) file = 7 - file;
  if (t & 2) rank = 7 - rank;
  // The exchange comes after both mirrors: t = 5 takes h2 (15) to a2 and then to b1 (1).
  if (t & 4) std::swap(file, rank);
  return 8 * rank + file;
}

// The white king's number in the a1-d1-d4 triangle, -1 outside it.
constexpr int TriangleNumber(int sq) {
  const int file = sq & 7, rank = sq >> 3;
  if (file > 3 || rank > file) return -1;
  // Counts up file by file: a1 is 0, b1 and b2 are 1 and 2, and d4 is 3 * 4 / 2 + 3 = 9.
  return file * (file + 1) / 2 + rank;
}

struct Symmetry {
  uint8_t count[64];
  uint8_t transform[64][2];  // images that bring the white king into the triangle
};

constexpr Symmetry BuildSymmetry() {
  Symmetry s{};
  for (int sq = 0; sq < 64; sq++) {
    for (int t = 0; t < 8; t++) {
      // A king off the long diagonals has one image in the triangle, a king on them two: h1
      // reaches a1 by t = 1 and by t = 5.
      if (TriangleNumber(Mirror(sq, t)) >= 0 && s.count[sq] < 2)
        s.transform[sq][s.count[sq]++] = static_cast<uint8_t>(t);
    }
  }
  return s;
}

constexpr Symmetry kSymmetry = BuildSymmetry();

struct MirrorTable {
  uint8_t image[8][64];
};

constexpr MirrorTable BuildMirrors() {
  MirrorTable m{};
  for (int t = 0; t < 8; t++)
    for (int sq = 0; sq < 64; sq++) m.image[t][sq] = static_cast<uint8_t>(Mirror(sq, t));
  return m;
}

constexpr MirrorTable kMirrors = BuildMirrors();

// Builds a mixed-radix number with the white king as the highest digit; in pawn classes that king
// must already stand on files a to d. For KPK with kings on c3 and e5 and the pawn on e2: 2 * 4 +
// 2 = 10, then 10 * 64 + 36 = 676, then 676 * 48 + 4 = 32452.
uint64_t RawIndex(const EPDClassLayout& layout, const EPDClassSquares& s) {
  uint64_t index = layout.pawns ? static_cast<uint64_t>((s.white_king >> 3) * 4 + (s.white_king & 7))
                                : static_cast<uint64_t>(TriangleNumber(s.white_king));
  index = index * 64 + static_cast<uint64_t>(s.black_king);
  for (int i = 0; i < layout.men; i++) {
    const bool pawn = EPDKindOf(layout.man[i]) == EPD_PAWN;
    index = index * (pawn ? 48 : 64) + static_cast<uint64_t>(pawn ? s.man[i] - 8 : s.man[i]);
  }
  return index;
}

// Men of one kind and colour are listed in ascending square order.
void SortAlike(const EPDClassLayout& layout, EPDClassSquares& s) {
  // The insertion sort stays inside runs of equal man codes; like men are adjacent because the
  // names list each side strongest first.
  for (int i = 1; i < layout.men; i++) {
    for (int j = i; j > 0 && layout.man[j] == layout.man[j - 1] && s.man[j] < s.man[j - 1]; j--)
      std::swap(s.man[j], s.man[j - 1]);
  }
}

// A side's men as a number: the strength places (queen 1 .. pawn 5) of its men,
// strongest first, as digits of base 6; three men give fewer than 6^3 codes.
constexpr int kSideCodes = 216;

int SideCode(int* places, int count) {
  for (int i = 1; i < count; i++)
    for (int j = i; j > 0 && places[j] < places[j - 1]; j--) std::swap(places[j], places[j - 1]);
  // No digit is 0, so sides of different sizes cannot share a code: no men give 0, a queen 1,
  // queen and rook 1 * 6 + 2 = 8, three pawns 215.
  int code = 0;
  for (int i = 0; i < count; i++) code = code * 6 + places[i];
  return code;
}

// The class of each pair of side codes (White's, Black's) as the class table
// names it, -1 for none.
struct ClassOfCodes {
  int16_t index[kSideCodes][kSideCodes];
  ClassOfCodes() {
    for (auto& row : index)
      for (int16_t& entry : row) entry = -1;
    for (int c = 0; c < EPD_TB_CLASSES; c++) {
      const std::string& name = Table().names[c];
      // Searching from 1 skips White's king, so the K found divides the two sides.
      const size_t black_king = name.find('K', 1);
      int places[2][EPD_TB_MAX_MEN], counts[2] = {0, 0};
      for (size_t i = 1; i < name.size(); i++) {
        if (i == black_king) continue;
        const int colour = i < black_king ? EPD_WHITE : EPD_BLACK;
        places[colour][counts[colour]++] = Rank(KindOfLetter(name[i])) + 1;
      }
      index[SideCode(places[EPD_WHITE], counts[EPD_WHITE])][SideCode(places[EPD_BLACK], counts[EPD_BLACK])] =
          static_cast<int16_t>(c);
    }
  }
};

const ClassOfCodes& ClassCodes() {
  static const ClassOfCodes codes;
  return codes;
}

}  // namespace

const char* EPDClassName(int index) { return Table().names[index].c_str(); }

int EPDClassIndex(const std::string& name) {
  const auto it = Table().index.find(name);
  return it == Table().index.end() ? -1 : it->second;
}

std::string EPDTablebaseFileName(const std::string& directory, int index, int colour) {
  return directory + "/" + EPDClassName(index) + (colour == EPD_WHITE ? ".tbw" : ".tbb");
}

void EPDLayoutOf(int index, EPDClassLayout& layout) {
  const std::string& name = Table().names[index];
  const size_t black_king = name.find('K', 1);
  layout.index = index;
  layout.men = 0;
  layout.pawns = false;
  for (size_t i = 1; i < name.size(); i++) {
    if (i == black_king) continue;
    const int kind = KindOfLetter(name[i]);
    layout.man[layout.men++] = EPDMan(i < black_king ? EPD_WHITE : EPD_BLACK, kind);
    if (kind == EPD_PAWN) layout.pawns = true;
  }
  // KQK has 10 * 64 * 64 = 40960 indexes and KPK 32 * 64 * 48 = 98304, including those that stand
  // for no legal position.
  layout.size = (layout.pawns ? 32 : 10) * 64;
  for (int i = 0; i < layout.men; i++) layout.size *= EPDKindOf(layout.man[i]) == EPD_PAWN ? 48 : 64;
}

int EPDClassOfMen(const uint8_t* men, int count, bool& flipped) {
  flipped = false;
  if (count > EPD_TB_MAX_MEN) return -1;
  int places[2][EPD_TB_MAX_MEN], counts[2] = {0, 0};
  for (int i = 0; i < count; i++) {
    const int colour = EPDColourOf(men[i]);
    places[colour][counts[colour]++] = Rank(EPDKindOf(men[i])) + 1;
  }
  // A white rook against a black queen has places 2 and 1, so the codes are looked up the other
  // way round and give KQKR. Equal men are not flipped.
  flipped = counts[EPD_WHITE] < counts[EPD_BLACK] ||
            (counts[EPD_WHITE] == 1 && counts[EPD_BLACK] == 1 && places[EPD_WHITE][0] > places[EPD_BLACK][0]);
  const int white = SideCode(places[EPD_WHITE], counts[EPD_WHITE]);
  const int black = SideCode(places[EPD_BLACK], counts[EPD_BLACK]);
  return flipped ? ClassCodes().index[black][white] : ClassCodes().index[white][black];
}

int EPDClassOfPosition(const EPDPosition& pos, bool& flipped) {
  // Holds one man more than a class allows: the scan stops at the fourth, and that count makes
  // EPDClassOfMen return -1.
  uint8_t men[EPD_TB_MAX_MEN + 1];
  int count = 0;
  for (int sq = 0; sq < 64 && count <= EPD_TB_MAX_MEN; sq++) {
    const uint8_t man = pos.board[sq];
    if (man != 0 && EPDKindOf(man) != EPD_KING) men[count++] = man;
  }
  return EPDClassOfMen(men, count, flipped);
}

uint64_t EPDClassIndexOf(const EPDClassLayout& layout, const EPDClassSquares& squares) {
  if (layout.pawns) {
    EPDClassSquares s = squares;
    // Pawns have a direction, so only the files may be mirrored. A king on e1 (4) goes to d1 (3),
    // and all other men must move with it.
    if ((s.white_king & 7) > 3) {
      s.white_king ^= 7;
      s.black_king ^= 7;
      for (int i = 0; i < layout.men; i++) s.man[i] ^= 7;
    }
    SortAlike(layout, s);
    return RawIndex(layout, s);
  }
  uint64_t best = UINT64_MAX;
  for (int k = 0; k < kSymmetry.count[squares.white_king]; k++) {
    const int t = kSymmetry.transform[squares.white_king][k];
    EPDClassSquares s;
    s.white_king = kMirrors.image[t][squares.white_king];
    s.black_king = kMirrors.image[t][squares.black_king];
    for (int i = 0; i < layout.men; i++) s.man[i] = kMirrors.image[t][squares.man[i]];
    SortAlike(layout, s);
    // Both images of a king on a diagonal must yield one index, so the smaller wins: in KK with
    // kings on a1 and c8 the candidates are 58 and 23.
    best = std::min(best, RawIndex(layout, s));
  }
  return best;
}

void EPDClassSquaresOf(const EPDClassLayout& layout, uint64_t index, EPDClassSquares& squares) {
  // Takes the digits off in the reverse order of RawIndex, so index must be below layout.size.
  // Units may share a square: index 0 of KQK puts all three on a1.
  for (int i = layout.men - 1; i >= 0; i--) {
    const bool pawn = EPDKindOf(layout.man[i]) == EPD_PAWN;
    const uint64_t radix = pawn ? 48 : 64;
    squares.man[i] = static_cast<int>(index % radix) + (pawn ? 8 : 0);
    index /= radix;
  }
  squares.black_king = static_cast<int>(index % 64);
  index /= 64;
  if (layout.pawns) {
    squares.white_king = static_cast<int>((index / 4) * 8 + index % 4);
  } else {
    static constexpr int kTriangle[10] = {0, 1, 9, 2, 10, 18, 3, 11, 19, 27};
    squares.white_king = kTriangle[index];
  }
}

// Only the board and the side to move are read, so castling rights and an en-passant target do not
// change the slot. On false, slot.index is -1 and the other fields are not written.
bool EPDClassSlotOf(const EPDPosition& pos, EPDClassSlot& slot) {
  bool flipped = false;
  slot.index = EPDClassOfPosition(pos, flipped);
  if (slot.index < 0) return false;
  EPDClassLayout layout;
  EPDLayoutOf(slot.index, layout);
  // Units in layout order; with the colours exchanged, Black's men become
  // White's on the board turned over.
  EPDClassSquares squares{};
  // Marks filled places, so that the second of two like men does not overwrite the first.
  bool used[EPD_TB_MAX_MEN] = {};
  // XOR with 56 turns the ranks over and keeps the file: e2 (12) becomes e7 (52).
  const int flip = flipped ? 56 : 0;
  for (int sq = 0; sq < 64; sq++) {
    uint8_t man = pos.board[sq];
    if (man == 0) continue;
    if (flipped) man ^= 8;
    if (EPDKindOf(man) == EPD_KING) {
      (EPDColourOf(man) == EPD_WHITE ? squares.white_king : squares.black_king) = sq ^ flip;
      continue;
    }
    for (int i = 0; i < layout.men; i++) {
      if (!used[i] && layout.man[i] == man) {
        used[i] = true;
        squares.man[i] = sq ^ flip;
        break;
      }
    }
  }
  // Exchanging the colours also exchanges whose turn it is.
  slot.side = pos.active ^ (flipped ? 1 : 0);
  slot.position = EPDClassIndexOf(layout, squares);
  return true;
}
