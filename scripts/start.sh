#!/usr/bin/env bash
# Builds the Release engine and starts it at the console in the current folder
# (where it reads marlix.rc and writes its log and game files); arguments go to
# the engine. The default opening book is built into build/book the first time
# (scripts/make-default-book.sh) and passed to the engine with bookpath=; the
# tablebases of every class with at most two men besides the kings are made
# into build/tablebases (scripts/make-tablebases.sh) and passed with tbpath=.
set -euo pipefail
here="$PWD"
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target marlix marlix-tbgen >/dev/null
if [ ! -s build/book/book.bin ] || [ ! -s build/book/books.bin ] || [ data/books.pgn -nt build/book/books.bin ]; then
  scripts/make-default-book.sh
fi
scripts/make-tablebases.sh build/marlix-tbgen build/tablebases >/dev/null
cd "$here"
exec "$top/build/marlix" "bookpath=$top/build/book" "tbpath=$top/build/tablebases" "$@"
