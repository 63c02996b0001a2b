#!/usr/bin/env bash
# Builds the Release engine and starts it at the console in the current folder
# (where it reads marlix.rc and writes its log and game files); arguments go to
# the engine. The default opening book is built into build/book the first time
# (scripts/make-default-book.sh) and passed to the engine with bookpath=.
set -euo pipefail
here="$PWD"
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target marlix >/dev/null
if [ ! -s build/book/book.bin ] || [ ! -s build/book/books.bin ] || [ data/books.pgn -nt build/book/books.bin ]; then
  scripts/make-default-book.sh
fi
# The engine takes directory names of at most 31 characters: the shorter of the
# absolute and the relative name, else a short link to the folder.
book="$top/build/book"
relative="$(realpath --relative-to="$here" "$book")"
[ ${#relative} -lt ${#book} ] && book="$relative"
if [ ${#book} -gt 31 ]; then
  link="/tmp/marlix-book-$(id -u)"
  ln -sfn "$top/build/book" "$link"
  book="$link"
fi
cd "$here"
exec "$top/build/marlix" "bookpath=$book" "$@"
