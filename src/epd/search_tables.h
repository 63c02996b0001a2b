// The tablebase files the modern search looks up, mapped from a folder.
#pragma once

// Maps the sound class files of directory for the search (in place of any
// mapped before); the number of classes mapped.
int OpenSearchTablebases(const char* directory);
// Unmaps them: the search looks up nothing more.
void CloseSearchTablebases();
