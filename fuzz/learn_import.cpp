// The learning import over any text: a position learning file or a book
// learning file, as "import" reads it, into fresh learning files and a small
// book built once from the tests' games. Afterwards the game on the board is as
// it was, position.bin reads as a sound ring, and the book has kept its size.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/game.h"
#include "board/position.h"
#include "book/book_build.h"
#include "book/book_file.h"
#include "book/learn.h"
#include "book/learn_import.h"
#include "book/learn_position.h"
#include "driver/commands.h"
#include "fuzz_support.h"

namespace {

std::string ReadScratchFile(const char* name) {
  std::string bytes;
  if (FILE* file = std::fopen(name, "rb")) {
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
    std::fclose(file);
  }
  return bytes;
}

// book.bin as built from the tests' games, built on the first call.
const std::string& TestBook() {
  static std::string book;
  if (book.empty()) {
    BookFile slot = {nullptr, "", false};
    if (!BuildBookFromFile(slot, "book.bin", MARLIX_TEST_DATA "/annotated_games.pgn", BOOK_DEFAULT_MAXPLY))
      std::abort();
    CloseBookFile(slot);
    book = ReadScratchFile("book.bin");
  }
  return book;
}

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareProgram();
  SetUpGameStart();
  const std::string& book = TestBook();
  WriteScratchFile("book.bin", book);
  for (const char* name : {"book.lrn", "position.bin", "position.lrn"}) std::remove(name);
  learning_mode = LEARN_BOOK | LEARN_POSITION;
  OpenLearningFiles(".");
  OpenBookFile(book_file, "book.bin", "rb+");
  WriteScratchFile("import.lrn", std::string(reinterpret_cast<const char*>(data), size));
  const uint64_t key = BoardState.hash_key;
  const Side side = side_to_move;

  ImportLearning("import.lrn", false);

  if (BoardState.hash_key != key || side_to_move != side) Fail("the import changed the game's position");
  PositionHeader header;
  if (!ReadPositionHeader(position_bin_file, &header)) Fail("the import left position.bin unsound");
  CloseLearningFiles();
  CloseBookFile(book_file);
  if (ReadScratchFile("book.bin").size() != book.size()) Fail("the import changed the size of the book");
  return 0;
}
