#pragma once

// The program's version, shown by the banner, the greetings, the PGN tags and the
// names the learning files give the program.
constexpr const char* kVersion = "0.1";
