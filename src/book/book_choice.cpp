/*
 * Ranks, trims and draws from a list of book moves that the caller owns. BookWeights has to run
 * first: it fills the weight that the weight sort and both cut-offs read, and it replaces the wins
 * of flagged moves, which the games sort and the draw read. The cut-offs and PreferFlaggedMoves
 * shorten the list by returning a count, so the caller passes that count on and ignores the
 * entries behind it. PickBookMove returns an index into the list in its current order.
 */
#include "book/book_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "book/book_flags.h"

namespace {

bool FlaggedGood(const BookCandidate& candidate) {
  return candidate.flags & (BOOK_FLAG_GOOD | BOOK_FLAG_ALWAYS);
}

double Squared(double x) { return x * x; }

}  // namespace

int BookLearnedFloor(const BookCandidate* candidates, int count) {
  // Starting from 0 keeps the floor at or below every learned value, so learned - floor + 1 is at
  // least 1: values -3 and 2 are lifted to 1 and 6.
  int floor = 0;
  for (int i = 0; i < count; i++) floor = std::min(floor, candidates[i].learned);
  return floor;
}

void BookWeights(BookCandidate* candidates, int count, int mode) {
  const int floor = BookLearnedFloor(candidates, count);
  int highest = count ? candidates[0].learned : 0;
  for (int i = 0; i < count; i++) highest = std::max(highest, candidates[i].learned);
  const bool any_positive = highest > 0;
  // True when every learned value is 0; mode 4 then weighs by wins and draws instead of giving
  // each move the same 1.
  const bool unlearned = floor == 0 && highest == 0;
  for (int i = 0; i < count; i++) {
    BookCandidate& c = candidates[i];
    const double w = c.wins, d = c.draws, l = c.losses;
    const double lifted = c.learned - floor + 1.0;
    switch (mode) {
      case 0: c.weight = w + d + l; break;
      // Fewer than 4 losses count as 4, so 3 wins without a loss weigh 0.75 and nothing is divided
      // by zero.
      case 1: c.weight = w / std::max(l, 4.0); break;
      case 2: c.weight = c.wins + c.draws - c.losses / 2; break;
      case 3: c.weight = any_positive ? c.learned : w + d; break;
      case 4: c.weight = unlearned ? w + d : Squared(lifted); break;
      case 5: {
        // Frequency counts through its fourth root; draws count half a win; the
        // learned value lifts the move by the root of its distance above the worst.
        const double frequency = std::pow(std::max(w, 1.0), 0.25);
        // With 16 wins and 3 draws this is (17 + 1) / (17 + 3) = 0.9, as 3 / 2 is an integer
        // division; times the frequency 2, an unlearned move weighs 1.8.
        const double decisive = (w + 1 + c.draws / 2) / (w + 1 + d);
        const double learned = unlearned ? 1.0 : std::sqrt(lifted);
        c.weight = frequency * decisive * learned;
        break;
      }
      case 6: c.weight = c.score; break;
      default: c.weight = 100; break;
    }
  }
  if (!count) return;
  // The largest weight, compared as whole numbers.
  long long largest = static_cast<long long>(candidates[0].weight);
  // Truncation is harmless because 1 is added below: a largest weight of 1.8 becomes 1, and
  // flagged moves get 2.
  for (int i = 1; i < count; i++) largest = std::max(largest, static_cast<long long>(candidates[i].weight));
  for (int i = 0; i < count; i++) {
    if (!FlaggedGood(candidates[i])) continue;
    candidates[i].weight = static_cast<double>(largest + 1);
    candidates[i].wins = static_cast<int>(std::min<long long>(largest + 1, INT32_MAX));
  }
}

void SortBookByGames(BookCandidate* candidates, int count) {
  std::stable_sort(candidates, candidates + count, [](const BookCandidate& a, const BookCandidate& b) {
    // Summed in 64 bits, since BookWeights can raise wins as far as INT32_MAX.
    return static_cast<long long>(a.wins) + a.draws > static_cast<long long>(b.wins) + b.draws;
  });
}

void SortBookByWeight(BookCandidate* candidates, int count) {
  std::stable_sort(candidates, candidates + count,
                   [](const BookCandidate& a, const BookCandidate& b) { return a.weight > b.weight; });
}

int CutRarelyPlayed(const BookCandidate* candidates, int count, int mode) {
  if (mode < 2 || mode > 4 || count < 1) return count;
  const long long first = static_cast<long long>(candidates[0].wins) + candidates[0].draws;
  for (int k = 1; k < count; k++) {
    const BookCandidate& c = candidates[k];
    // Relies on the games order, with the most played move first. If that has 100 games, 20 games
    // stay and 19 can be cut.
    if ((static_cast<long long>(c.wins) + c.draws) * 5 < first && c.weight < 100 && !FlaggedGood(c)) return k;
  }
  return count;
}

int CutUnlearned(const BookCandidate* candidates, int count, int mode) {
  if (mode != 3) return count;
  for (int k = 1; k < count; k++)
    if (candidates[k].weight <= 0) return k;
  return count;
}

int PreferFlaggedMoves(BookCandidate* candidates, int count, int accept_flags, int* forced) {
  *forced = 0;
  // Each filter in turn, until one keeps a move.
  const struct {
    int needs;  // the filter applies when the accepted flags hold this
    int keeps;  // and keeps the moves with one of these flags
    bool forces;
  } kFilters[] = {{BOOK_FLAG_ALWAYS, BOOK_FLAG_ALWAYS, true},
                  {BOOK_FLAG_GOOD, BOOK_FLAG_GOOD, true},
                  {BOOK_FLAG_DRAWISH, BOOK_FLAG_DRAWISH, false},
                  {0, accept_flags, false}};
  for (const auto& filter : kFilters) {
    if (filter.needs && !(accept_flags & filter.needs)) continue;
    int kept = 0;
    // Compacts in place, keeping the order; kept never passes i, and a filter that matches nothing
    // leaves the list intact for the next.
    for (int i = 0; i < count; i++)
      if (candidates[i].flags & filter.keeps) candidates[kept++] = candidates[i];
    if (kept) {
      *forced = filter.forces;
      return kept;
    }
  }
  return count;
}

int PickBookMove(const BookCandidate* candidates, int count, int mode, int floor, uint32_t r) {
  if (count < 1) return 0;
  const bool learned = mode == 3 || mode == 4;
  const auto term = [&](const BookCandidate& c) {
    return learned ? Squared(c.learned - floor + 1.0) : static_cast<double>(c.wins);
  };
  double total = 0;
  for (int i = 0; i < count; i++) total += term(candidates[i]);
  // At least 1, because fmod by 0 would give NaN.
  total = std::max(total, 1.0);
  // Widened before llabs so that INT32_MIN has a positive counterpart.
  const long long magnitude = std::llabs(static_cast<long long>(static_cast<int32_t>(r)));
  double p = std::fmod(static_cast<double>(magnitude), std::floor(total));
  // Wins of 5, 3 and 2 with r = 17 give p = 7, then 2, then -1, which picks index 1.
  for (int i = 0; i < count; i++) {
    p -= term(candidates[i]);
    if (p < 0) return i;
  }
  // Reached when all terms are 0, as p then stays at 0.
  return count - 1;
}
