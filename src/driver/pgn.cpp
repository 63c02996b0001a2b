#include "driver/pgn.h"

#include <cstring>

#include "driver/globals.h"
#include "platform/text.h"

namespace {

// The tags "read" fills from a game file, with the values the program starts with
// (copied before anything can change them: the arrays are constant-initialised).
struct TagDefaults {
  char* tags[9] = {tag_event,     tag_site,  tag_round,     tag_date,  tag_white,
                   tag_white_elo, tag_black, tag_black_elo, tag_result};
  char values[9][TAG_SIZE];
  TagDefaults() {
    for (int i = 0; i < 9; i++) CopyText(values[i], TAG_SIZE, tags[i]);
  }
};
const TagDefaults kTagDefaults;

}  // namespace

void ResetPgnTags() {
  for (int i = 0; i < 9; i++) CopyText(kTagDefaults.tags[i], TAG_SIZE, kTagDefaults.values[i]);
}

void SetTagFromLine(const char* whole_line) {
  // The whole tag line counts at most 80 characters.
  char line[81];
  CopyText(line, sizeof line, whole_line);
  struct {
    const char* name;
    char* tag;
  } const kTags[] = {{"Event", tag_event},        {"Site", tag_site},          {"Round", tag_round},
                     {"Date", tag_date},          {"WhiteElo", tag_white_elo}, {"White", tag_white},
                     {"BlackElo", tag_black_elo}, {"Black", tag_black},        {"Result", tag_result}};
  for (const auto& entry : kTags) {
    if (TagValue(line, entry.name, entry.tag, TAG_SIZE)) return;
  }
}

void WritePgnTags(FILE* out, const char* date, const char* result) {
  const struct {
    const char* name;
    const char* value;
  } kTags[] = {{"Event", tag_event}, {"Site", tag_site},          {"Date", date},
               {"Round", tag_round}, {"White", tag_white},        {"WhiteElo", tag_white_elo},
               {"Black", tag_black}, {"BlackElo", tag_black_elo}, {"Result", result}};
  for (const auto& tag : kTags) {
    std::fprintf(out, "[%s \"", tag.name);
    // Quotes and backslashes of a value are escaped, so that the line still
    // reads as one tag.
    for (const char* p = tag.value; *p; p++) {
      if (*p == '"' || *p == '\\') std::fputc('\\', out);
      std::fputc(*p, out);
    }
    std::fprintf(out, "\"]\n");
  }
}
