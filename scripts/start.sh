#!/usr/bin/env bash
# Builds the Release engine and starts it at the console; arguments go to the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target marlix >/dev/null
exec build/marlix "$@"
