// Polyglot books for the tests: a small writer and an independent reader of the
// format (16-byte entries, every integer highest byte first, sorted by key).
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/legal_moves.h"
#include "board/movegen.h"
#include "board/position.h"

struct TestPolyglotEntry {
  uint64_t key;
  uint16_t move;
  uint16_t weight;
  uint32_t learn;
  bool operator==(const TestPolyglotEntry&) const = default;
};

// The format's move word of a coordinate text: "e2e4", "b7b8n", "e1h1".
inline uint16_t PolyglotMoveWord(const std::string& text) {
  const int from = 8 * (text[1] - '1') + (text[0] - 'a');
  const int to = 8 * (text[3] - '1') + (text[2] - 'a');
  const int promotion = text.size() > 4 ? static_cast<int>(std::string("nbrq").find(text[4])) + 1 : 0;
  return static_cast<uint16_t>(promotion << 12 | from << 6 | to);
}

// Writes the entries sorted by key (entries of one key keep their order).
inline void WritePolyglotFile(const std::string& path, std::vector<TestPolyglotEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  std::string bytes;
  auto put = [&bytes](uint64_t value, int count) {
    for (int i = count - 1; i >= 0; i--) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  for (const TestPolyglotEntry& e : entries) {
    put(e.key, 8);
    put(e.move, 2);
    put(e.weight, 2);
    put(e.learn, 4);
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<TestPolyglotEntry> ReadPolyglotFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto get = [&bytes](size_t at, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; i++) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  std::vector<TestPolyglotEntry> entries;
  for (size_t at = 0; at + 16 <= bytes.size(); at += 16)
    entries.push_back({get(at, 8), static_cast<uint16_t>(get(at + 8, 2)),
                       static_cast<uint16_t>(get(at + 10, 2)), static_cast<uint32_t>(get(at + 12, 4))});
  return entries;
}

// The entries of one key, in file order.
inline std::vector<TestPolyglotEntry> EntriesOf(const std::vector<TestPolyglotEntry>& all, uint64_t key) {
  std::vector<TestPolyglotEntry> found;
  for (const TestPolyglotEntry& e : all)
    if (e.key == key) found.push_back(e);
  return found;
}

// The legal moves of the side to move in the game position.
inline std::vector<Move> LegalMoves() {
  Move legal[MAX_MOVES_PER_POSITION];
  const int count = GenLegalMoves(BoardState, 0, side_to_move, legal);
  return std::vector<Move>(legal, legal + count);
}
