// marlix-tbgen DIR [CLASS ...]: writes distance-to-mate tablebase files of the
// named classes (or of every class with at most two men besides the kings)
// into DIR, with the classes they reach by captures and promotions.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "epdkit/epd_tbclass.h"
#include "epdkit/epd_tbgen.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: marlix-tbgen DIR [CLASS ...]\n");
    return 2;
  }
  EPDTablebaseSet set;
  set.directory = argv[1];
  std::error_code error;
  if (!std::filesystem::is_directory(set.directory, error)) {
    std::fprintf(stderr, "marlix-tbgen: %s is not a folder\n", argv[1]);
    return 2;
  }
  std::vector<int> wanted;
  for (int i = 2; i < argc; i++) {
    const int index = EPDClassIndex(argv[i]);
    if (index < 0) {
      std::fprintf(stderr, "marlix-tbgen: %s is not a tablebase class\n", argv[i]);
      return 2;
    }
    wanted.push_back(index);
  }
  if (wanted.empty()) {
    for (int i = 0; i < EPD_TB_CLASSES; i++) {
      EPDClassLayout layout;
      EPDLayoutOf(i, layout);
      if (layout.men <= 2) wanted.push_back(i);
    }
  }
  std::vector<EPDGenerationReport> reports;
  double total = 0;
  bool ok = true;
  for (int index : wanted) {
    const size_t before = reports.size();
    // Classes already made in this run as the target of another are not made again.
    if (!set.tables.count(index) && !EPDEnsureTablebase(set, index, true, reports)) ok = false;
    for (size_t r = before; r < reports.size(); r++) {
      const EPDGenerationReport& report = reports[r];
      total += report.seconds;
      std::printf("%-8s %7.3f s  longest mate: white to move %d, black to move %d%s\n", EPDClassName(report.index),
                  report.seconds, report.longest_mate[0], report.longest_mate[1], report.written ? "" : "  (not written)");
    }
    if (!ok) {
      std::fprintf(stderr, "marlix-tbgen: cannot write the files of %s in %s\n", EPDClassName(index), argv[1]);
      return 1;
    }
  }
  std::printf("%zu classes in %.3f s\n", reports.size(), total);
  return 0;
}
