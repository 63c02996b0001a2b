// The one service the toolkit takes from the program that uses it: writing a
// whole file in place of another so that a kill or a full disk leaves the old
// file or the new one, never a part. The engine's glue provides it
// (epd/file_service.cpp), and marlix-tbgen links the same.
#pragma once

#include <cstddef>
#include <string>

// True when path now holds the size bytes; false leaves path as it was.
bool EPDReplaceWholeFile(const std::string& path, const void* bytes, size_t size);
