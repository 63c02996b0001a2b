#include "epdkit/epd_tbgen.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "epdkit/epd_fatal.h"
#include "epdkit/epd_geometry.h"
#include "epdkit/epd_tbfile.h"

namespace {

constexpr const EPDGeometry& kGeo = kEPDGeometry;
constexpr int kMaxUnits = 2 + EPD_TB_MAX_MEN;  // kings and men
constexpr uint8_t kResolved = 0x80;
constexpr int16_t kNoExit = EPD_TB_NO_POSITION;

constexpr int16_t FromMover(int16_t child) { return EPDValueFromMover(child); }
constexpr int Plies(int16_t value) { return 32767 - (value < 0 ? -value : value); }

// Where a capture or promotion leads: the class, whether it is stored with
// the colours exchanged, and the slot of each remaining unit in its layout.
struct ExitPlan {
  bool ready = false;
  int target = -1;
  bool flipped = false;
  int slot[EPD_TB_MAX_MEN];  // by unit of this class (-1 for the removed one)
  EPDClassLayout layout;     // of the target class
  const std::vector<int16_t>* values[2];
};

struct Generator {
  EPDTablebaseSet& set;
  EPDClassLayout layout;
  int units;
  uint8_t man[kMaxUnits];  // 0 white king, 1 black king, then the men
  int sq[kMaxUnits];
  bool gone[kMaxUnits];
  int8_t at[64];  // unit on each square, -1 for none
  std::vector<int16_t> value[2];
  std::vector<uint8_t> count[2];
  ExitPlan plans[EPD_TB_MAX_MEN + 1][EPD_TB_MAX_MEN + 1][7];  // [captured man+1][promoted man+1][kind]
  std::vector<std::vector<uint32_t>> buckets[2];

  Generator(EPDTablebaseSet& s, int index) : set(s) {
    EPDLayoutOf(index, layout);
    units = 2 + layout.men;
    man[0] = EPDMan(EPD_WHITE, EPD_KING);
    man[1] = EPDMan(EPD_BLACK, EPD_KING);
    for (int i = 0; i < layout.men; i++) man[2 + i] = layout.man[i];
    for (int i = 1; i < layout.men; i++) has_alike |= layout.man[i] == layout.man[i - 1];
    uint64_t w = 1;
    for (int u = units - 1; u >= 1; u--) {
      weight[u] = w;
      w *= u >= 2 && EPDKindOf(man[u]) == EPD_PAWN ? 48 : 64;
    }
    weight[0] = w;
  }

  // Index digits: a position that differs from the decoded one by a single
  // man or the black king, with the white king where it was, has the index of
  // the decoded one changed in that digit alone, unless a mirror image could
  // be smaller (white king on the diagonal without pawns) or men of one kind
  // must be put in order. With pawns, so has a white king that stays on the
  // files a to d (the decoded one is there).
  uint64_t weight[kMaxUnits];
  uint64_t base = 0;  // index of the decoded position
  bool direct = false;
  int Digit(int u, int square) const {
    if (u == 0) return EPDRankOf(square) * 4 + EPDFileOf(square);
    return u >= 2 && EPDKindOf(man[u]) == EPD_PAWN ? square - 8 : square;
  }
  // True when the decoded squares are the smallest of their mirror images,
  // known without trying them when the index digits change one by one.
  bool Canonical(uint64_t index, const EPDClassSquares& s) const {
    if (!has_alike && (layout.pawns || EPDFileOf(s.white_king) != EPDRankOf(s.white_king))) return true;
    return EPDClassIndexOf(layout, s) == index;
  }
  void SetBase(uint64_t index) {
    base = index;
    direct = !has_alike && (layout.pawns || EPDFileOf(sq[0]) != EPDRankOf(sq[0]));
  }
  uint32_t IndexAfter(int u, int from) const {
    if (direct && (u != 0 || (layout.pawns && EPDFileOf(sq[0]) < 4))) {
      return static_cast<uint32_t>(base + weight[u] * static_cast<uint64_t>(Digit(u, sq[u])) -
                                   weight[u] * static_cast<uint64_t>(Digit(u, from)));
    }
    return static_cast<uint32_t>(EPDClassIndexOf(layout, Squares()));
  }

  void Place(const EPDClassSquares& s) {
    std::memset(at, -1, sizeof at);
    sq[0] = s.white_king;
    sq[1] = s.black_king;
    for (int i = 0; i < layout.men; i++) sq[2 + i] = s.man[i];
    for (int u = 0; u < units; u++) gone[u] = false;
  }
  // False when two units share a square.
  bool Mark() {
    for (int u = 0; u < units; u++) {
      if (at[sq[u]] >= 0) return false;
      at[sq[u]] = static_cast<int8_t>(u);
    }
    return true;
  }
  void Unmark() {
    for (int u = 0; u < units; u++) at[sq[u]] = -1;
  }

  EPDClassSquares Squares() const {
    EPDClassSquares s;
    s.white_king = sq[0];
    s.black_king = sq[1];
    for (int i = 0; i < layout.men; i++) s.man[i] = sq[2 + i];
    return s;
  }

  bool Attacks(int u, int target) const {
    const int from = sq[u];
    const int kind = EPDKindOf(man[u]);
    switch (kind) {
      case EPD_KING: return kGeo.king_step[from][target];
      case EPD_KNIGHT: return kGeo.knight_hop[from][target];
      case EPD_PAWN: {
        const int rank = EPDRankOf(from) + (EPDColourOf(man[u]) == EPD_WHITE ? 1 : -1);
        return EPDRankOf(target) == rank && EPDFileOf(target) != EPDFileOf(from) &&
               kGeo.king_step[from][target];
      }
      default: {
        const int d = kGeo.direction[from][target];
        if (d < 0 || (kind == EPD_BISHOP && d < 4) || (kind == EPD_ROOK && d >= 4)) return false;
        for (int i = 0;; i++) {
          const int s = kGeo.ray[from][d][i];
          if (s == target) return true;
          if (at[s] >= 0) return false;
        }
      }
    }
  }
  bool Attacked(int target, int by) const {
    for (int u = 0; u < units; u++) {
      if (!gone[u] && EPDColourOf(man[u]) == by && Attacks(u, target)) return true;
    }
    return false;
  }
  // True when unit u stands between its king and an enemy slider on their line.
  bool Shields(int u, int colour) const {
    const int king = sq[colour == EPD_WHITE ? 0 : 1];
    const int d = kGeo.direction[king][sq[u]];
    if (d < 0) return false;
    for (int i = 0; i < kGeo.ray_length[king][d]; i++) {
      const int s = kGeo.ray[king][d][i];
      if (at[s] < 0 || s == sq[u]) continue;
      const int w = at[s];
      if (gone[w] || EPDColourOf(man[w]) == colour) return false;
      const int kind = EPDKindOf(man[w]);
      return kind == EPD_QUEEN || (kind == EPD_ROOK && d < 4) || (kind == EPD_BISHOP && d >= 4);
    }
    return false;
  }
  bool InCheck(int colour) const { return Attacked(sq[colour == EPD_WHITE ? 0 : 1], colour ^ 1); }

  ExitPlan& Plan(int captured, int promoted, int kind) {
    ExitPlan& plan = plans[captured < 0 ? 0 : captured - 1][promoted < 0 ? 0 : promoted - 1][kind];
    if (plan.ready) return plan;
    plan.ready = true;
    EPDPosition fake;
    EPDClear(fake);
    uint8_t child[EPD_TB_MAX_MEN];
    for (int i = 0; i < layout.men; i++) {
      child[i] = 2 + i == promoted ? EPDMan(EPDColourOf(man[2 + i]), kind) : man[2 + i];
      if (2 + i != captured) fake.board[16 + i] = child[i];
    }
    plan.target = EPDClassOfPosition(fake, plan.flipped);
    EPDClassLayout& target = plan.layout;
    EPDLayoutOf(plan.target, target);
    plan.values[0] = plan.values[1] = nullptr;
    if (set.tables.count(plan.target)) {
      plan.values[0] = &set.tables[plan.target][0];
      plan.values[1] = &set.tables[plan.target][1];
    }
    bool used[EPD_TB_MAX_MEN] = {};
    for (int i = 0; i < layout.men; i++) {
      plan.slot[i] = -1;
      if (2 + i == captured) continue;
      const uint8_t wanted = plan.flipped ? static_cast<uint8_t>(child[i] ^ 8) : child[i];
      for (int j = 0; j < target.men; j++) {
        if (!used[j] && target.man[j] == wanted) {
          used[j] = true;
          plan.slot[i] = j;
          break;
        }
      }
    }
    return plan;
  }

  // The value, for the side to move there, of the position a capture or
  // promotion leads to (the units already moved; `mover` has just moved).
  int16_t ExitValue(int captured, int promoted, int kind, int mover) {
    const ExitPlan& plan = Plan(captured, promoted, kind);
    const EPDClassLayout& target = plan.layout;
    EPDClassSquares s;
    const int flip = plan.flipped ? 56 : 0;
    s.white_king = (plan.flipped ? sq[1] : sq[0]) ^ flip;
    s.black_king = (plan.flipped ? sq[0] : sq[1]) ^ flip;
    for (int i = 0; i < layout.men; i++) {
      if (plan.slot[i] >= 0) s.man[plan.slot[i]] = sq[2 + i] ^ flip;
    }
    const int side = (mover ^ 1) ^ (plan.flipped ? 1 : 0);
    if (!plan.values[side]) EPDFatal("tablebase generator: a class reached by a capture is missing");
    const int16_t v = (*plan.values[side])[EPDClassIndexOf(target, s)];
    if (v == EPD_TB_NO_POSITION) EPDFatal("tablebase generator: a legal move reached no position");
    return v;
  }

  // Calls visit(unit, to, promotion kind) for each move of a unit obeying how
  // it moves (captures of the king excluded; they cannot arise in legal play).
  template <typename Visit>
  void Moves(int u, Visit&& visit) {
    const int from = sq[u];
    const int colour = EPDColourOf(man[u]);
    auto open = [&](int to) {
      return at[to] < 0 || (EPDColourOf(man[at[to]]) != colour && EPDKindOf(man[at[to]]) != EPD_KING);
    };
    switch (EPDKindOf(man[u])) {
      case EPD_KING:
        for (int i = 0; i < kGeo.king_count[from]; i++) {
          if (open(kGeo.king[from][i])) visit(kGeo.king[from][i], 0);
        }
        break;
      case EPD_KNIGHT:
        for (int i = 0; i < kGeo.knight_count[from]; i++) {
          if (open(kGeo.knight[from][i])) visit(kGeo.knight[from][i], 0);
        }
        break;
      case EPD_PAWN: {
        const int forward = colour == EPD_WHITE ? 8 : -8;
        const int to = from + forward;
        const bool last = EPDRankOf(to) == (colour == EPD_WHITE ? 7 : 0);
        auto pawn_to = [&](int target) {
          if (!last) {
            visit(target, 0);
            return;
          }
          for (int kind : {EPD_QUEEN, EPD_ROOK, EPD_BISHOP, EPD_KNIGHT}) visit(target, kind);
        };
        if (at[to] < 0) {
          pawn_to(to);
          if (EPDRankOf(from) == (colour == EPD_WHITE ? 1 : 6) && at[to + forward] < 0) visit(to + forward, 0);
        }
        for (int side : {-1, 1}) {
          const int file = EPDFileOf(from) + side;
          if (file < 0 || file > 7) continue;
          const int target = to + side;
          if (at[target] >= 0 && EPDColourOf(man[at[target]]) != colour &&
              EPDKindOf(man[at[target]]) != EPD_KING)
            pawn_to(target);
        }
        break;
      }
      default: {
        const int kind = EPDKindOf(man[u]);
        const int first = kind == EPD_BISHOP ? 4 : 0, last = kind == EPD_ROOK ? 4 : 8;
        for (int d = first; d < last; d++) {
          for (int i = 0; i < kGeo.ray_length[from][d]; i++) {
            const int s = kGeo.ray[from][d][i];
            if (at[s] < 0) {
              visit(s, 0);
              continue;
            }
            if (open(s)) visit(s, 0);
            break;
          }
        }
        break;
      }
    }
  }

  static constexpr int EPD_MAX_CHILDREN = 128;

  // Two different moves (or unmoves) of the placed position can reach mirror
  // images of one position only when the class has men of one kind and colour,
  // or, without pawns, when a king that stays put stands on a long diagonal
  // (the mirror that exchanges files and ranks, or files and turned ranks,
  // leaves it in place). Then the positions reached are told apart by index.
  bool alike_images = false;
  bool has_alike = false;
  bool MayRepeat() const {
    if (has_alike) return true;
    if (layout.pawns) return false;
    for (int k = 0; k < 2; k++) {
      const int file = EPDFileOf(sq[k]), rank = EPDRankOf(sq[k]);
      if (file == rank || file + rank == 7) return true;
    }
    return false;
  }

  // Plays a move of unit u on the units and square map, runs body(captured
  // unit or -1), and takes the move back.
  template <typename Body>
  void WithMove(int u, int to, int promotion, Body&& body) {
    const int from = sq[u];
    const int victim = at[to];
    const uint8_t before = man[u];
    if (victim >= 0) gone[victim] = true;
    at[from] = -1;
    at[to] = static_cast<int8_t>(u);
    sq[u] = to;
    if (promotion) man[u] = EPDMan(EPDColourOf(before), promotion);
    body(victim);
    man[u] = before;
    sq[u] = from;
    at[to] = static_cast<int8_t>(victim);
    at[from] = static_cast<int8_t>(u);
    if (victim >= 0) gone[victim] = false;
  }

  void Bucket(int side, int plies, uint32_t index) {
    if (buckets[side].size() <= static_cast<size_t>(plies)) buckets[side].resize(plies + 1);
    buckets[side][plies].push_back(index);
  }

  // En passant. A double step next to an enemy pawn leads to the position of
  // the class with one move more for the side to move there: the capture.
  // Such positions get ids of their own after the class's indexes, one per
  // position, side to move (the side that may capture) and file of the pawn
  // that stepped, with the same moves inside the class as the position without
  // the right. They are never written: a probe plays the capture itself.
  bool opposed_pawns = false;
  std::vector<uint64_t> ep_keys[2];    // by side to move, sorted: index << 3 | file
  std::vector<int16_t> ep_capture[2];  // the best capture's value, for the side to move
  static uint64_t EnPassantKey(uint64_t index, int file) { return index << 3 | static_cast<uint64_t>(file); }
  // The id of the position `index` with `side` to move after a double step on
  // the file, or -1 when that step gives no capture to consider.
  int64_t EnPassantId(int side, uint64_t index, int file) const {
    const std::vector<uint64_t>& keys = ep_keys[side];
    const auto it = std::lower_bound(keys.begin(), keys.end(), EnPassantKey(index, file));
    if (it == keys.end() || *it != EnPassantKey(index, file)) return -1;
    return static_cast<int64_t>(layout.size) + (it - keys.begin());
  }
  // Calls visit(id, key slot) for each such position of the index.
  template <typename Visit>
  void ForEachEnPassant(int side, uint64_t index, Visit&& visit) const {
    const std::vector<uint64_t>& keys = ep_keys[side];
    for (auto it = std::lower_bound(keys.begin(), keys.end(), EnPassantKey(index, 0));
         it != keys.end() && (*it >> 3) == index; ++it)
      visit(static_cast<uint32_t>(layout.size + (it - keys.begin())), static_cast<size_t>(it - keys.begin()));
  }
  static int Forward(int colour) { return colour == EPD_WHITE ? 8 : -8; }
  static int DoubleStepRank(int colour) { return colour == EPD_WHITE ? 3 : 4; }

  // Finds the positions of the placed men where `side` may take en passant a
  // pawn of the other side that has just made its double step, with the best
  // of those captures.
  void FindEnPassant(uint64_t index, int side) {
    const int stepper = side ^ 1;
    if (InCheck(stepper)) return;  // the step would have left its king in check
    for (int u = 2; u < units; u++) {
      if (man[u] != EPDMan(stepper, EPD_PAWN) || EPDRankOf(sq[u]) != DoubleStepRank(stepper)) continue;
      const int pawn = sq[u], passed = pawn - Forward(stepper), start = passed - Forward(stepper);
      if (at[passed] >= 0 || at[start] >= 0) continue;
      // Before the step the side to move here was not in check.
      at[pawn] = -1;
      at[start] = static_cast<int8_t>(u);
      sq[u] = start;
      const bool could_step = !InCheck(side);
      sq[u] = pawn;
      at[start] = -1;
      at[pawn] = static_cast<int8_t>(u);
      if (!could_step) continue;
      int16_t best = kNoExit;
      for (int w = 2; w < units; w++) {
        if (man[w] != EPDMan(side, EPD_PAWN) || EPDRankOf(sq[w]) != EPDRankOf(pawn) ||
            !kGeo.king_step[sq[w]][pawn])
          continue;
        const int from = sq[w];
        gone[u] = true;
        at[pawn] = -1;
        at[from] = -1;
        at[passed] = static_cast<int8_t>(w);
        sq[w] = passed;
        if (!InCheck(side)) best = std::max(best, FromMover(ExitValue(u, -1, 0, side)));
        sq[w] = from;
        at[passed] = -1;
        at[from] = static_cast<int8_t>(w);
        at[pawn] = static_cast<int8_t>(u);
        gone[u] = false;
      }
      if (best == kNoExit) continue;
      ep_keys[side].push_back(EnPassantKey(index, EPDFileOf(pawn)));
      ep_capture[side].push_back(best);
    }
  }

  void FindAllEnPassant() {
    for (int i = 0; i < layout.men; i++) {
      for (int j = 0; j < layout.men; j++)
        opposed_pawns |=
            layout.man[i] == EPDMan(EPD_WHITE, EPD_PAWN) && layout.man[j] == EPDMan(EPD_BLACK, EPD_PAWN);
    }
    if (!opposed_pawns) return;
    for (uint64_t index = 0; index < layout.size; index++) {
      EPDClassSquares s;
      EPDClassSquaresOf(layout, index, s);
      if (!Canonical(index, s)) continue;
      Place(s);
      if (Mark())
        for (int side = 0; side < 2; side++) FindEnPassant(index, side);
      Unmark();
    }
    for (int side = 0; side < 2; side++) {
      // Keys come in index order; two of one index are put in file order.
      std::vector<size_t> order(ep_keys[side].size());
      for (size_t i = 0; i < order.size(); i++) order[i] = i;
      std::sort(order.begin(), order.end(),
                [&](size_t a, size_t b) { return ep_keys[side][a] < ep_keys[side][b]; });
      std::vector<uint64_t> keys(order.size());
      std::vector<int16_t> captures(order.size());
      for (size_t i = 0; i < order.size(); i++) {
        keys[i] = ep_keys[side][order[i]];
        captures[i] = ep_capture[side][order[i]];
      }
      ep_keys[side].swap(keys);
      ep_capture[side].swap(captures);
    }
  }

  // The start of the analysis for one position (or id): the best of the moves
  // that leave the class, and the number n of positions of the class the other
  // moves reach; `any` tells whether there is a legal move at all.
  void Settle(int side, uint32_t id, int16_t best, int n, bool any, bool in_check) {
    if (!any) {
      value[side][id] = in_check ? -32767 : 0;
      count[side][id] = kResolved;
      if (value[side][id] != 0) Bucket(side, 0, id);
      return;
    }
    value[side][id] = best;
    count[side][id] = static_cast<uint8_t>(n);
    if (best > 0 || (n == 0 && best < 0)) Bucket(side, Plies(best), id);
    if (n == 0 && best == 0) count[side][id] = kResolved;
  }

  // Every position once: legality, mates and stalemates, the best of the moves
  // that leave the class, and the number of distinct positions of the class
  // the other moves reach.
  void Initialise() {
    FindAllEnPassant();
    for (int side = 0; side < 2; side++) {
      value[side].assign(layout.size + ep_keys[side].size(), kNoExit);
      count[side].assign(layout.size + ep_keys[side].size(), 0);
    }
    uint32_t children[EPD_MAX_CHILDREN];
    for (uint64_t index = 0; index < layout.size; index++) {
      EPDClassSquares s;
      EPDClassSquaresOf(layout, index, s);
      if (!Canonical(index, s)) {
        count[0][index] = count[1][index] = kResolved;
        continue;
      }
      Place(s);
      if (!Mark()) {
        count[0][index] = count[1][index] = kResolved;
        continue;
      }
      alike_images = MayRepeat();
      SetBase(index);
      for (int side = 0; side < 2; side++) {
        if (InCheck(side ^ 1)) {
          count[side][index] = kResolved;
          continue;
        }
        int16_t best = kNoExit;
        int n = 0;
        bool any = false;
        const bool in_check = InCheck(side);
        for (int u = 0; u < units; u++) {
          if (EPDColourOf(man[u]) != side) continue;
          const int from = sq[u];
          // Out of check, a man that shields its king from no slider moves
          // legally anywhere it can go; the king and shielding men are tested.
          const bool test = in_check || EPDKindOf(man[u]) == EPD_KING || Shields(u, side);
          const bool pawn = EPDKindOf(man[u]) == EPD_PAWN;
          Moves(u, [&](int to, int promotion) {
            WithMove(u, to, promotion, [&](int victim) {
              if (test && InCheck(side)) return;
              any = true;
              if (victim >= 0 || promotion) {
                best = std::max(best, FromMover(ExitValue(victim, promotion ? u : -1, promotion, side)));
                return;
              }
              uint32_t child = IndexAfter(u, from);
              if (opposed_pawns && pawn && (to - from == 16 || from - to == 16)) {
                const int64_t ep = EnPassantId(side ^ 1, child, EPDFileOf(to));
                if (ep >= 0) child = static_cast<uint32_t>(ep);
              }
              if (!alike_images || std::find(children, children + n, child) == children + n)
                children[n++] = child;
            });
          });
        }
        Settle(side, static_cast<uint32_t>(index), best, n, any, in_check);
        // With an en-passant capture more, the same moves stay in the class.
        if (opposed_pawns) {
          ForEachEnPassant(side, index, [&](uint32_t id, size_t slot) {
            const int16_t capture = ep_capture[side][slot];
            Settle(side, id, std::max(best, capture), any ? n : 0, true, in_check);
          });
        }
      }
      Unmark();
    }
  }

  // Adds a parent and, as the same moves are open there, the positions of its
  // index where `mover` may also take en passant.
  void AddParent(int mover, uint32_t parent, uint32_t* parents, int& n) const {
    auto add = [&](uint32_t id) {
      if (!alike_images || std::find(parents, parents + n, id) == parents + n) parents[n++] = id;
    };
    add(parent);
    if (opposed_pawns) ForEachEnPassant(mover, parent, [&](uint32_t id, size_t) { add(id); });
  }

  // Distinct positions of the class, `mover` to move, from which the other
  // side's men reach the decoded position by a move that stays in the class.
  int Parents(int mover, uint32_t* parents) {
    int n = 0;
    alike_images = MayRepeat();
    const int other = mover ^ 1;
    const int other_king = sq[other == EPD_WHITE ? 0 : 1];
    const bool other_in_check = InCheck(other);
    for (int u = 0; u < units; u++) {
      if (EPDColourOf(man[u]) != mover) continue;
      const int from = sq[u];
      // The side to move must not be in check before the move. When it is not
      // in check now and the man moved back shields its king from no slider,
      // only the man itself can give that check.
      const bool own_attack_only = !other_in_check && EPDKindOf(man[u]) != EPD_KING && !Shields(u, other);
      auto consider = [&](int to) {
        at[from] = -1;
        at[to] = static_cast<int8_t>(u);
        sq[u] = to;
        if (own_attack_only ? !Attacks(u, other_king) : !InCheck(other))
          AddParent(mover, IndexAfter(u, from), parents, n);
        sq[u] = from;
        at[to] = -1;
        at[from] = static_cast<int8_t>(u);
      };
      const int kind = EPDKindOf(man[u]);
      if (kind == EPD_PAWN) {
        const int back = -Forward(mover);
        const int to = from + back;
        if (to < 8 || to > 55 || at[to] >= 0) continue;
        consider(to);
        // A double step that gives an en-passant capture leads to the position
        // with that capture, not to this one.
        if (EPDRankOf(from) == DoubleStepRank(mover) && at[to + back] < 0 &&
            !(opposed_pawns && EnPassantId(other, base, EPDFileOf(from)) >= 0))
          consider(to + back);
      } else if (kind == EPD_KING || kind == EPD_KNIGHT) {
        const int8_t* targets = kind == EPD_KING ? kGeo.king[from] : kGeo.knight[from];
        const int count_targets = kind == EPD_KING ? kGeo.king_count[from] : kGeo.knight_count[from];
        for (int i = 0; i < count_targets; i++) {
          if (at[targets[i]] < 0) consider(targets[i]);
        }
      } else {
        const int first = kind == EPD_BISHOP ? 4 : 0, last = kind == EPD_ROOK ? 4 : 8;
        for (int d = first; d < last; d++) {
          for (int i = 0; i < kGeo.ray_length[from][d] && at[kGeo.ray[from][d][i]] < 0; i++)
            consider(kGeo.ray[from][d][i]);
        }
      }
    }
    return n;
  }

  // The parents of a position with an en-passant capture open (`mover` made
  // the double step): the position before the step, with its own captures.
  int EnPassantParents(int mover, uint32_t id, uint32_t* parents) {
    const uint64_t key = ep_keys[mover ^ 1][id - layout.size];
    const uint64_t index = key >> 3;
    EPDClassSquares s;
    EPDClassSquaresOf(layout, index, s);
    Place(s);
    Mark();
    SetBase(index);
    alike_images = MayRepeat();
    const int pawn = 8 * DoubleStepRank(mover) + static_cast<int>(key & 7);
    const int u = at[pawn];
    const int start = pawn - 2 * Forward(mover);
    at[pawn] = -1;
    at[start] = static_cast<int8_t>(u);
    sq[u] = start;
    int n = 0;
    AddParent(mover, IndexAfter(u, pawn), parents, n);
    Unmark();
    return n;
  }

  void Resolve(int side, uint32_t index, int16_t v, std::vector<uint32_t>& next) {
    value[side][index] = v;
    count[side][index] = kResolved;
    next.push_back(index);
  }

  void Retrograde() {
    std::vector<uint32_t> frontier[2], next[2];
    uint32_t parents[EPD_MAX_CHILDREN * 2];
    for (int plies = 0;; plies++) {
      // Positions whose value was known to be this distance from the moves that leave the class.
      bool more = false;
      for (int side = 0; side < 2; side++) {
        if (buckets[side].size() > static_cast<size_t>(plies)) {
          for (uint32_t index : buckets[side][plies]) {
            if (!(count[side][index] & kResolved) || (plies == 0 && value[side][index] == -32767)) {
              count[side][index] = kResolved;
              frontier[side].push_back(index);
            }
          }
          std::vector<uint32_t>().swap(buckets[side][plies]);
        }
        if (buckets[side].size() > static_cast<size_t>(plies + 1)) more = true;
      }
      if (frontier[0].empty() && frontier[1].empty() && !more) break;
      for (int side = 0; side < 2; side++) {
        const int mover = side ^ 1;
        // In index order the parents of neighbouring positions lie close together in memory.
        std::sort(frontier[side].begin(), frontier[side].end());
        for (uint32_t index : frontier[side]) {
          const int16_t v = value[side][index];
          int n;
          if (index >= layout.size) {
            n = EnPassantParents(mover, index, parents);
          } else {
            EPDClassSquares s;
            EPDClassSquaresOf(layout, index, s);
            Place(s);
            Mark();
            SetBase(index);
            n = Parents(mover, parents);
            Unmark();
          }
          for (int i = 0; i < n; i++) {
            const uint32_t parent = parents[i];
            uint8_t& c = count[mover][parent];
            if (c & kResolved) continue;
            if (v < 0) {  // the side to move here is mated: the parent mates one ply sooner
              Resolve(mover, parent, FromMover(v), next[mover]);
              continue;
            }
            if (--c != 0) continue;
            // Every move of the parent that stays in the class loses: it takes the longest loss.
            const int16_t in_class = FromMover(v);
            const int16_t exit = value[mover][parent];
            if (exit <= in_class) {
              Resolve(mover, parent, in_class, next[mover]);
            } else if (exit < 0) {
              Bucket(mover, Plies(exit), parent);
              c = 0;
            } else if (exit == 0) {
              c = kResolved;
            }
          }
        }
      }
      for (int side = 0; side < 2; side++) {
        frontier[side].swap(next[side]);
        next[side].clear();
      }
    }
  }

  void Finish() {
    for (int side = 0; side < 2; side++) {
      for (uint64_t i = 0; i < layout.size; i++) {
        const bool illegal = (count[side][i] & kResolved) && value[side][i] == kNoExit;
        if (illegal) continue;
        if (!(count[side][i] & kResolved) || value[side][i] == kNoExit) value[side][i] = 0;
      }
      // Indexes that are not the smallest of their mirror images, and illegal
      // positions, stay marked as no position. Positions after a double step
      // are not stored.
      value[side].resize(layout.size);
    }
  }
};

}  // namespace

bool EPDEnsureTablebase(EPDTablebaseSet& set, int index, bool regenerate,
                        std::vector<EPDGenerationReport>& reports) {
  if (!regenerate && set.tables.count(index)) return true;
  EPDClassLayout layout;
  EPDLayoutOf(index, layout);
  if (!regenerate) {
    std::array<std::vector<int16_t>, 2> loaded;
    if (EPDReadTablebase(EPDTablebaseFileName(set.directory, index, EPD_WHITE), layout, EPD_WHITE, loaded[0]) &&
        EPDReadTablebase(EPDTablebaseFileName(set.directory, index, EPD_BLACK), layout, EPD_BLACK, loaded[1])) {
      set.tables[index] = std::move(loaded);
      return true;
    }
  }
  // The classes its captures and promotions reach come first.
  {
    Generator probe(set, index);
    for (int captured = -1; captured < layout.men; captured++) {
      for (int promoted = -1; promoted < layout.men; promoted++) {
        const bool pawn = promoted >= 0 && EPDKindOf(layout.man[promoted]) == EPD_PAWN;
        if ((captured < 0 && promoted < 0) || (promoted >= 0 && !pawn) ||
            (promoted >= 0 && captured >= 0 &&
             EPDColourOf(layout.man[promoted]) == EPDColourOf(layout.man[captured])))
          continue;
        for (int kind : {EPD_QUEEN, EPD_ROOK, EPD_BISHOP, EPD_KNIGHT}) {
          const int target = probe
                                 .Plan(captured >= 0 ? captured + 2 : -1, promoted >= 0 ? promoted + 2 : -1,
                                       promoted >= 0 ? kind : 0)
                                 .target;
          if (target != index && !EPDEnsureTablebase(set, target, false, reports)) return false;
          if (promoted < 0) break;
        }
      }
    }
  }
  const auto start = std::chrono::steady_clock::now();
  auto generator = std::make_unique<Generator>(set, index);
  generator->Initialise();
  generator->Retrograde();
  generator->Finish();
  EPDGenerationReport report{index, 0, {0, 0}, false};
  for (int side = 0; side < 2; side++) {
    for (int16_t v : generator->value[side]) {
      if (v > 0) report.longest_mate[side] = std::max(report.longest_mate[side], (32768 - v) / 2);
    }
  }
  report.written = EPDWriteTablebase(EPDTablebaseFileName(set.directory, index, EPD_WHITE), layout, EPD_WHITE,
                                     generator->value[0]) &&
                   EPDWriteTablebase(EPDTablebaseFileName(set.directory, index, EPD_BLACK), layout, EPD_BLACK,
                                     generator->value[1]);
  set.tables[index] = {std::move(generator->value[0]), std::move(generator->value[1])};
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  reports.push_back(report);
  return report.written;
}
