// What every fuzzing target shares: the program's tables built once, quiet
// output, and a scratch folder as the working directory, so that whatever a
// target's input makes the program write lands there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Builds the tables and moves into the scratch folder on the first call.
void PrepareProgram();
// The input as text: at most limit bytes, cut at the first NUL.
std::string InputText(const uint8_t* data, size_t size, size_t limit);
