#!/usr/bin/env bash
# Builds everything and runs every test twice: on the Release build, and on a build
# with the address and undefined-behaviour sanitizers; then the threaded tests under
# the thread sanitizer, a Debug build, and the fuzz targets' smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
# No layer includes a header of a layer above it.
scripts/check-layers.sh
# The sources are formatted as .clang-format says.
scripts/check-format.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
# An independent rules library checks our SAN and PGN output in the Release run, and
# a UCI client from npm plays the UCI mode.
npm install --silent --no-audit --no-fund --prefix build/chessjs chess.js@1.4.0 node-uci@1.3.4 >/dev/null
(cd build && MARLIX_CHESSJS="$PWD/chessjs" ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLIX_SANITIZE=ON -DMARLIX_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")

# The threaded search under the thread sanitizer: the in-process threaded searches,
# the threaded front-end dialogues and the threads looking up the tablebases.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLIX_TSAN=ON -DMARLIX_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target marlix marlix_tests
# The threads' tablebase look-ups read the classes the Release run made.
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1" MARLIX_BINARY="$PWD/marlix" MARLIX_TB_DIR="$PWD/../build/test-tablebases" \
  ./marlix_tests --gtest_filter='ThreadsTest.*:ThreadedUci.*:ThreadSettings.*:TablebasesInSearch.*')

# Every build type builds with warnings as errors: the Release build above links
# with link-time optimisation, this one compiles every target without it.
cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-debug -j"$jobs"

# The libFuzzer targets, built with clang and the sanitizers: a few seconds each.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLIX_SANITIZE=ON \
  -DMARLIX_FUZZ=ON -DMARLIX_TESTS=OFF -DMARLIX_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
(cd build-fuzz && ctest --output-on-failure -j"$jobs")
