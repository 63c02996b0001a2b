/*
 * Readies the process for a fuzz target and turns raw input into text or a book image.
 * PrepareProgram has to run first: it changes into the scratch folder, and WriteScratchFile opens
 * its names relative to the working directory. A failure to make the folder or write a file aborts
 * the run, while short input is accepted.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "board/tables.h"
#include "book/book_format.h"
#include "driver/commands.h"
#include "driver/game_record.h"
#include "eval/masks.h"
#include "platform/output.h"
#include "search/search_state.h"
#include "search/worker.h"

void PrepareProgram() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  StartupTables();
  InitEvaluationMasks();
  SetUpGameStart();
  verbose_level = 0;
  // As after start-up: the directories are fixed.
  startup_files_opened = 1;
  static std::string folder = (std::filesystem::temp_directory_path() / "marlix-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place. The string is static so that the exit handler, which
  // captures nothing, can still use the name.
  if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
  // The scratch folder goes with the run (a finding leaves it for a look).
  std::atexit([] {
    // With an error code, a failed removal is ignored instead of throwing out of the exit handler.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

std::string InputText(const uint8_t* data, size_t size, size_t limit) {
  std::string text(reinterpret_cast<const char*>(data), size < limit ? size : limit);
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

std::string BookFileFromInput(const uint8_t* data, size_t size) {
  // Zero-filled, so an input shorter than the head leaves its remaining words 0.
  std::string head(BOOK_INPUT_HEAD, '\0');
  std::copy(data, data + (size < BOOK_INPUT_HEAD ? size : BOOK_INPUT_HEAD), head.begin());
  // The index is the words repeated, built by doubling.
  std::string bytes = head.substr(1);
  // Doubling the 32 bytes keeps their period, so entry 9 still gets word 1; the resize trims any
  // overshoot.
  bytes.reserve(BOOK_CLUSTER_START + size);
  while (bytes.size() < BOOK_CLUSTER_START) bytes += bytes;
  bytes.resize(BOOK_CLUSTER_START);
  // The test also keeps the unsigned subtraction from wrapping on short input.
  if (size > BOOK_INPUT_HEAD)
    bytes.append(reinterpret_cast<const char*>(data) + BOOK_INPUT_HEAD, size - BOOK_INPUT_HEAD);
  return bytes;
}

void WriteScratchFile(const char* name, const std::string& bytes) {
  FILE* file = std::fopen(name, "wb");
  // The close is checked too, since buffered bytes may fail only when flushed.
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "cannot write the scratch file %s\n", name);
    std::abort();
  }
}

bool IsRootMove(const Worker& w, Move move) {
  // The root list ends where the ply 2 list starts; an empty list gives false.
  for (const Move* m = w.move_list_start[1]; m < w.move_list_start[2]; m++)
    if (*m == move) return true;
  return false;
}
