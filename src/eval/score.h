// The score scale every layer shares and its text. Scores are in 1/1000 pawn; a
// side mated at ply p scores p - MATE, and beyond MATE_BOUND a score is a mate.
#pragma once

constexpr int MATE = 262144;
constexpr int MATE_BOUND = MATE - 100;

// Scores with mate distances and infinite bounds spelled out. Each returns a
// buffer of its own that its next call overwrites.
const char* FormatScore(int score);
const char* FormatScoreWide(int score);  // the same, eight characters wide
