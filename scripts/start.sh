#!/usr/bin/env bash
# Builds the Release engine and starts it at the console in the current folder
# (where it reads marlix.rc and writes its log and game files); arguments go to
# the engine.
set -euo pipefail
here="$PWD"
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target marlix >/dev/null
cd "$here"
exec "$top/build/marlix" "$@"
