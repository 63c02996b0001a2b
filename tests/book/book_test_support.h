// Books built in the tests from small PGN texts, in a private folder per test.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/test_support.h"
#include "book/book_build.h"
#include "book/book_file.h"
#include "book/book_format.h"
#include "platform/output.h"

// A folder of its own for one test, removed with everything in it.
struct TestFolder {
  std::string path;
  TestFolder() {
    char name[] = "/tmp/marlix-book-test-XXXXXX";
    path = mkdtemp(name);
  }
  ~TestFolder() {
    if (DIR* folder = opendir(path.c_str())) {
      while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") std::remove((path + "/" + name).c_str());
      }
      closedir(folder);
    }
    rmdir(path.c_str());
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* folder = opendir(path.c_str())) {
      while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(folder);
    }
    return names;
  }
};

// Builds folder/name from the PGN text; the slot is left closed afterwards.
inline bool BuildTestBook(const TestFolder& folder, const std::string& pgn, int maxply = BOOK_DEFAULT_MAXPLY,
                          const std::string& name = "book.bin") {
  EnsureTables();
  folder.Write("games.pgn", pgn);
  BookFile slot = {nullptr, "", false};
  // The report shows at verbosity 1; the tags are echoed above it.
  const int saved_verbose = verbose_level;
  verbose_level = 1;
  const bool built =
      BuildBookFromFile(slot, folder.File(name).c_str(), folder.File("games.pgn").c_str(), maxply);
  verbose_level = saved_verbose;
  CloseBookFile(slot);
  return built;
}

// Every record of a book file, cluster by cluster, with the cluster numbers.
struct BookContents {
  std::vector<int> clusters;
  std::vector<BookRecord> records;
};

inline BookContents ReadWholeBook(const std::string& bytes) {
  BookContents contents;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (int i = 0; i < BOOK_INDEX_ENTRIES && bytes.size() >= BOOK_CLUSTER_START; i++) {
    const int32_t offset = static_cast<int32_t>(GetLittle32(data + 4 * i));
    if (offset < 1) continue;
    contents.clusters.push_back(i);
    const uint32_t count = GetLittle32(data + offset);
    for (uint32_t r = 0; r < count; r++)
      contents.records.push_back(DecodeBookRecord(data + offset + 4 + BOOK_RECORD_BYTES * r));
  }
  return contents;
}
