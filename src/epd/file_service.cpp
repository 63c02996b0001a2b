/*
 * Carries the toolkit's whole-file replacement over to the platform layer's ReplaceFileWith.
 */
#include "epdkit/epd_file_service.h"

#include "platform/replaced_file.h"

bool EPDReplaceWholeFile(const std::string& path, const void* bytes, size_t size) {
  return ReplaceFileWith(path, bytes, size);
}
