#pragma once

// The program's version, shown by the banner, the greetings and the PGN tags.
constexpr const char* kVersion = "0.1";
