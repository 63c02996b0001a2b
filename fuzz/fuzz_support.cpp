#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "board/tables.h"
#include "driver/commands.h"
#include "driver/game_record.h"
#include "eval/masks.h"
#include "platform/output.h"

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
  std::string folder = (std::filesystem::temp_directory_path() / "marlix-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
}

std::string InputText(const uint8_t* data, size_t size, size_t limit) {
  std::string text(reinterpret_cast<const char*>(data), size < limit ? size : limit);
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}
